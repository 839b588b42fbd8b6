// SPDX-License-Identifier: GPL-3.0-or-later
// An open file of the system (a POSIX descriptor, a Win32 handle) that is closed on every
// way out.
#pragma once

#include <utility>

namespace tw {

#if defined(_WIN32)
using TNativeFile = void*; // a HANDLE
inline TNativeFile NoNativeFile() { return reinterpret_cast<void*>(static_cast<long long>(-1)); }
#else
using TNativeFile = int;
constexpr TNativeFile NoNativeFile() { return -1; }
#endif

// Closes File; false when the system reports a failure (of the last write-back, say).
// engine/platform/Files_posix.cpp or Files_win32.cpp.
bool CloseNativeFile(TNativeFile file);

class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(TNativeFile file) : file_(file) {}
    ~FileHandle()
    {
        if (IsOpen())
            CloseNativeFile(file_);
    }
    FileHandle(FileHandle&& other) noexcept : file_(std::exchange(other.file_, NoNativeFile())) {}
    FileHandle& operator=(FileHandle&& other) noexcept
    {
        if (this != &other) {
            if (IsOpen())
                CloseNativeFile(file_);
            file_ = std::exchange(other.file_, NoNativeFile());
        }
        return *this;
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    TNativeFile get() const { return file_; }
    bool IsOpen() const { return file_ != NoNativeFile(); }
    // Closes now, so that a failure of the last write-back is seen; false then.
    bool Close() { return CloseNativeFile(std::exchange(file_, NoNativeFile())); }

private:
    TNativeFile file_ = NoNativeFile();
};

} // namespace tw
