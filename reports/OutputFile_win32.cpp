// SPDX-License-Identifier: GPL-3.0-or-later
// The safe output writer on Windows: a temporary file beside the target, moved into place
// with MoveFileExW, removed by a console control handler when Ctrl-C, Ctrl-Break or the
// closing of the console ends the program while it exists.
#include "reports/OutputFile.h"

#include "engine/FileHandle.h"
#include "engine/TextFile.h"
#include "engine/platform/Files.h"
#include "engine/platform/PathText.h"
#include "engine/platform/WideName.h"

#include <algorithm>
#include <random>
#include <windows.h>

namespace tw {

namespace {

[[noreturn]] void Fail(const std::string& fileName, const std::string& reason)
{
    throw TFileError(fileName, "Cannot write \"" + fileName + "\": " + reason);
}

[[noreturn]] void FailCode(const std::string& fileName, DWORD code)
{
    Fail(fileName, platform::WindowsErrorText(code));
}

// The folder part of Path with its closing separator ("C:\out\", "\\server\share\", "/"),
// the drive of a drive-relative name ("C:"), or "" for a name in the current folder.
std::string FolderPrefixOf(const std::string& path)
{
    const std::size_t slash = platform::LastSeparator(path);
    if (slash != std::string::npos)
        return path.substr(0, slash + 1);
    return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : std::string();
}

void WriteAll(const FileHandle& file, std::string_view content, const std::string& fileName)
{
    while (!content.empty()) {
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(content.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file.get(), content.data(), piece, &written, nullptr))
            FailCode(fileName, ::GetLastError());
        content.remove_prefix(written);
    }
}

// Opens Name and writes Content into it as it is: for devices and files that must keep
// their identity (hard links).
void WriteDirectly(const std::wstring& name, std::string_view content, const std::string& fileName, bool truncate)
{
    FileHandle file(::CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  truncate ? TRUNCATE_EXISTING : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen())
        FailCode(fileName, ::GetLastError());
    WriteAll(file, content, fileName);
    if (!file.Close())
        FailCode(fileName, ::GetLastError());
}

// The temporary file a write has open, for the console control handler. One write at a
// time. The lock is held while the file is made, moved or removed, so that the handler
// never runs in between; the handler keeps it, since the program is ending.
SRWLOCK g_tempLock = SRWLOCK_INIT;
std::wstring* g_tempPath = nullptr;

BOOL WINAPI RemoveTempOnControl(DWORD)
{
    ::AcquireSRWLockExclusive(&g_tempLock);
    if (g_tempPath)
        ::DeleteFileW(g_tempPath->c_str());
    g_tempPath = nullptr;
    // Not handled: the next handler, by default the end of the process, follows.
    return FALSE;
}

class TLocked {
public:
    TLocked() { ::AcquireSRWLockExclusive(&g_tempLock); }
    ~TLocked() { ::ReleaseSRWLockExclusive(&g_tempLock); }
    TLocked(const TLocked&) = delete;
    TLocked& operator=(const TLocked&) = delete;
};

// Keeps the temporary file known to the handler while it exists, and removes it unless it
// was moved into place. A program that ignores Ctrl-C (started so) still ignores it: the
// system calls no handler for it then.
class TempFileGuard {
public:
    TempFileGuard() { ::SetConsoleCtrlHandler(RemoveTempOnControl, TRUE); }
    ~TempFileGuard()
    {
        {
            const TLocked locked;
            g_tempPath = nullptr;
        }
        if (!path_.empty() && !moved_)
            ::DeleteFileW(path_.c_str());
        ::SetConsoleCtrlHandler(RemoveTempOnControl, FALSE);
    }
    TempFileGuard(const TempFileGuard&) = delete;
    TempFileGuard& operator=(const TempFileGuard&) = delete;

    // Makes a new, empty temporary file with a short name in the folder of FolderPrefix;
    // a handle that is not open, with the system's Error, on failure.
    FileHandle Create(const std::string& folderPrefix, DWORD& error);
    // Moves it into place at Target; the system's error on failure, else 0.
    DWORD MoveTo(const std::wstring& target);

private:
    std::wstring path_;
    bool moved_ = false;
};

FileHandle TempFileGuard::Create(const std::string& folderPrefix, DWORD& error)
{
    static const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 random(seed());
    const TLocked locked;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = ".twinwatch-";
        for (int k = 0; k < 8; ++k)
            name += digits[random() % (sizeof digits - 1)];
        std::wstring path = platform::WideName(folderPrefix + name);
        // Deleting shared: the handler removes it while it is open (Windows then removes
        // it as the ending program closes it).
        FileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.IsOpen()) {
            path_ = std::move(path);
            g_tempPath = &path_;
            return file;
        }
        error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS)
            return file;
    }
    return FileHandle();
}

DWORD TempFileGuard::MoveTo(const std::wstring& target)
{
    const TLocked locked;
    if (!::MoveFileExW(path_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return ::GetLastError();
    moved_ = true;
    g_tempPath = nullptr;
    return 0;
}

} // namespace

void WriteOutputFile(const std::string& fileName, std::string_view content)
{
    if (fileName.empty())
        throw TFileError("Cannot write: no file name given");
    const std::wstring target = platform::WideName(fileName);
    // What stands at the name: nothing, a file, a folder, or a device (NUL, a console).
    BY_HANDLE_FILE_INFORMATION info{};
    bool exists = false;
    {
        const FileHandle probe(::CreateFileW(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                             nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!probe.IsOpen()) {
            const DWORD error = ::GetLastError();
            if (error != ERROR_FILE_NOT_FOUND)
                FailCode(fileName, error);
        } else if (::GetFileType(probe.get()) != FILE_TYPE_DISK) {
            WriteDirectly(target, content, fileName, false);
            return;
        } else if (!::GetFileInformationByHandle(probe.get(), &info)) {
            FailCode(fileName, ::GetLastError());
        } else {
            exists = true;
        }
    }
    if (exists && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        FailCode(fileName, platform::FolderAsFileError().Code);
    if (exists && (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0)
        Fail(fileName, "the file is read-only");
    // A file with more hard links stays the file they all name.
    if (exists && info.nNumberOfLinks > 1) {
        WriteDirectly(target, content, fileName, true);
        return;
    }

    TempFileGuard guard;
    DWORD error = 0;
    FileHandle temp = guard.Create(FolderPrefixOf(fileName), error);
    if (!temp.IsOpen()) {
        // A folder the user may not write in: the file itself, in place.
        if (exists && error == ERROR_ACCESS_DENIED) {
            WriteDirectly(target, content, fileName, true);
            return;
        }
        FailCode(fileName, error);
    }
    WriteAll(temp, content, fileName);
    if (!::FlushFileBuffers(temp.get()))
        FailCode(fileName, ::GetLastError());
    if (!temp.Close())
        FailCode(fileName, ::GetLastError());
    if (const DWORD moveError = guard.MoveTo(target); moveError != 0)
        FailCode(fileName, moveError);
}

} // namespace tw
