// SPDX-License-Identifier: GPL-3.0-or-later
// The system's calls for files and folders, as the engine and the reports make them:
// opening and reading a file, what a name stands for, the entries of a folder, the clock
// of file times and memory straight from the system. Files_posix.cpp holds the POSIX
// calls, Files_win32.cpp the Win32 ones; CMake builds one of them.
//
// File names are UTF-8 bytes everywhere else (any bytes on POSIX). On Windows they are
// turned into UTF-16 here, at the boundary, with '\' and '/' both taken as separators and
// long names (beyond MAX_PATH) passed through the "\\?\" prefix (engine/platform/WideName.h).
#pragma once

#include "engine/FileHandle.h"
#include "engine/TextFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tw::platform {

// A failure the system reported: errno on POSIX, GetLastError() on Windows.
struct TSystemError {
    int Code = 0;
    // Whether the name leads nowhere (no such file, no such folder on its way).
    bool Missing() const;
    // The system's words for it ("Permission denied").
    std::string Text() const;
};

// The failure of the last call here that failed on this thread.
TSystemError LastSystemError();
// The failure of reading a folder as a file ("Is a directory").
TSystemError FolderAsFileError();

// Opens FileName for reading: without waiting for a writer (a FIFO), and on Windows
// sharing it with every other reader and writer, so that an editor may keep it open. A
// handle that is not open on failure (LastSystemError tells why).
FileHandle OpenForReading(const std::string& fileName);

// What an open file is.
enum class TFileKind : std::uint8_t { Regular, Folder, Other };

// The kind and stamp of an open file; false on failure.
bool Inspect(const FileHandle& file, TFileKind& kind, TFileStamp& stamp);

// Reads up to Size bytes at Offset, however the file position stands; the number read
// (0 at the end of the file), -1 on failure. Interrupted calls are made again.
long long ReadAt(const FileHandle& file, char* into, std::size_t size, unsigned long long offset);

// Now, in ns since the Unix epoch, the clock of file times.
long long FileClockNowNs();

// What a name stands for once links are followed.
enum class TEntryType : std::uint8_t { Missing, Unreadable, Folder, File, Other };

struct TEntryInfo {
    TEntryType Type = TEntryType::Missing;
    TSystemError Error; // for Missing and Unreadable
    long long Size = 0; // for File
};

TEntryInfo InfoOf(const std::string& path);

// The identity of a folder (or file), links followed; false with Error on failure.
bool IdOf(const std::string& path, TFileId& id, TSystemError& error);

// Whether the name exists as anything, a link to nothing too.
bool NameExists(const std::string& path);

// What an entry of a folder is, as far as the listing tells without asking further.
enum class TListedType : std::uint8_t { Folder, File, Link, Unknown, Other };

struct TListedEntry {
    std::string Name;
    TListedType Type;
};

// Appends the entries of Folder (its name ending in a separator) to Entries, without "."
// and ".."; false with Error when it cannot be read to its end.
bool ListFolder(const std::string& folder, std::vector<TListedEntry>& entries, TSystemError& error);

// Makes a new folder of the program's own below the system's temporary folder, its name
// beginning with Stem; its name. Throws TFileError when none can be made.
std::string MakeTemporaryFolder(const std::string& stem);

// Memory of Size bytes straight from the system, zero-filled, returned whole by
// FreePages; nullptr when there is none.
void* AllocatePages(std::size_t size);
void FreePages(void* pages, std::size_t size);

} // namespace tw::platform
