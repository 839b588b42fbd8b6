// SPDX-License-Identifier: GPL-3.0-or-later
// The Win32 calls behind engine/platform/Files.h.
#include "engine/platform/Files.h"

#include "engine/platform/WideName.h"

#include <algorithm>
#include <random>
#include <windows.h>

namespace tw {

bool CloseNativeFile(TNativeFile file)
{
    return ::CloseHandle(file) != 0;
}

namespace platform {

namespace {

// "An operation is not supported on a directory", which MinGW's headers do not name.
constexpr DWORD FolderNotSupported = 336;

// File times count 100 ns from 1601; the engine's from 1970, as on POSIX.
constexpr long long EpochDifference = 116'444'736'000'000'000LL;

// Joins the two 32-bit halves into 100 ns ticks since 1601, moves them to 1970 and scales to ns:
// EpochDifference + 10 ticks give 1000.
long long NsOf(const FILETIME& time)
{
    const long long ticks = static_cast<long long>(static_cast<unsigned long long>(time.dwHighDateTime) << 32 | time.dwLowDateTime);
    return (ticks - EpochDifference) * 100;
}

// The volume serial number and the 64-bit file index take the place of device and inode; both time
// fields get the last-write time.
TFileStamp StampOf(const BY_HANDLE_FILE_INFORMATION& info)
{
    const long long modified = NsOf(info.ftLastWriteTime);
    return TFileStamp{info.dwVolumeSerialNumber,
                      static_cast<unsigned long long>(info.nFileIndexHigh) << 32 | info.nFileIndexLow,
                      static_cast<long long>(static_cast<unsigned long long>(info.nFileSizeHigh) << 32 | info.nFileSizeLow),
                      modified, modified};
}

// Opens Name to read it (Access GENERIC_READ) or only to ask about it (0), links followed,
// folders too, sharing it with everyone.
HANDLE OpenShared(const std::string& name, DWORD access)
{
    // FILE_FLAG_BACKUP_SEMANTICS lets CreateFileW open a folder; without
    // FILE_FLAG_OPEN_REPARSE_POINT a link is followed to its target. On failure the handle is
    // INVALID_HANDLE_VALUE.
    return ::CreateFileW(WideName(name).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

} // namespace

bool TSystemError::Missing() const
{
    // Besides the not-found codes, a malformed name or a missing drive counts as missing: such a
    // name leads nowhere.
    switch (static_cast<DWORD>(Code)) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE: return true;
    default: return false;
    }
}

std::string TSystemError::Text() const
{
    return WindowsErrorText(static_cast<DWORD>(Code));
}

TSystemError LastSystemError()
{
    return TSystemError{static_cast<int>(::GetLastError())};
}

TSystemError FolderAsFileError()
{
    return TSystemError{static_cast<int>(FolderNotSupported)};
}

FileHandle OpenForReading(const std::string& fileName)
{
    return FileHandle(OpenShared(fileName, GENERIC_READ));
}

bool Inspect(const FileHandle& file, TFileKind& kind, TFileStamp& stamp)
{
    // GetFileType returns FILE_TYPE_UNKNOWN both on failure and for a type it does not know; only
    // GetLastError tells them apart, and the latter falls through to Other.
    const DWORD type = ::GetFileType(file.get());
    if (type == FILE_TYPE_UNKNOWN && ::GetLastError() != NO_ERROR)
        return false;
    if (type != FILE_TYPE_DISK) {
        // A console, a pipe, a device.
        kind = TFileKind::Other;
        stamp = TFileStamp{};
        return true;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file.get(), &info))
        return false;
    kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? TFileKind::Folder : TFileKind::Regular;
    stamp = StampOf(info);
    return true;
}

long long ReadAt(const FileHandle& file, char* into, std::size_t size, unsigned long long offset)
{
    // One call reads at most a DWORD's worth; the caller reads on.
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    // The 64-bit offset goes into OVERLAPPED as two halves: offset 0x100000010 gives Offset 0x10
    // and OffsetHigh 1.
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    // A read at or past the end fails with ERROR_HANDLE_EOF, which is given back as 0, the POSIX
    // end of file.
    if (!::ReadFile(file.get(), into, piece, &got, &at))
        return ::GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    return got;
}

long long FileClockNowNs()
{
    FILETIME now{};
    ::GetSystemTimePreciseAsFileTime(&now);
    // The system time comes as a FILETIME on the same 1601 scale, so it goes through NsOf like
    // file times.
    return NsOf(now);
}

TEntryInfo InfoOf(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // GetFileAttributesExW describes a link itself, not what it leads to, hence the second look
    // below.
    if (!::GetFileAttributesExW(WideName(path).c_str(), GetFileExInfoStandard, &data)) {
        const TSystemError error = LastSystemError();
        return {error.Missing() ? TEntryType::Missing : TEntryType::Unreadable, error};
    }
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        // A link: what it leads to.
        const FileHandle file(OpenShared(path, 0));
        BY_HANDLE_FILE_INFORMATION info{};
        // The handle, opened with no access and links followed, describes the target; a link to
        // nothing fails here and reads as Missing or Unreadable by its error.
        if (!file.IsOpen() || !::GetFileInformationByHandle(file.get(), &info)) {
            const TSystemError error = LastSystemError();
            return {error.Missing() ? TEntryType::Missing : TEntryType::Unreadable, error};
        }
        data.dwFileAttributes = info.dwFileAttributes;
        data.nFileSizeHigh = info.nFileSizeHigh;
        data.nFileSizeLow = info.nFileSizeLow;
    }
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return {TEntryType::Folder, {}, 0};
    const long long size = static_cast<long long>(static_cast<unsigned long long>(data.nFileSizeHigh) << 32 | data.nFileSizeLow);
    return {(data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0 ? TEntryType::Other : TEntryType::File, {}, size};
}

bool IdOf(const std::string& path, TFileId& id, TSystemError& error)
{
    // Access 0 is enough to ask about the file; backup semantics lets folders open, and links are
    // followed.
    const FileHandle file(OpenShared(path, 0));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file.IsOpen() || !::GetFileInformationByHandle(file.get(), &info)) {
        error = LastSystemError();
        return false;
    }
    id = StampOf(info).Id();
    return true;
}

bool NameExists(const std::string& path)
{
    // GetFileAttributesW does not follow links, so a link to nothing still counts, as with lstat
    // on POSIX.
    return ::GetFileAttributesW(WideName(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool ListFolder(const std::string& folder, std::vector<TListedEntry>& entries, TSystemError& error)
{
    WIN32_FIND_DATAW found{};
    // Folder ends in a separator, so appending "*" matches every entry; FindExInfoBasic leaves out
    // the short 8.3 names and FIND_FIRST_EX_LARGE_FETCH asks for bigger batches.
    HANDLE search = ::FindFirstFileExW(WideName(folder + "*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                       nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
        error = LastSystemError();
        // A drive's top folder holds no "." and "..": empty, it has no entry at all.
        return error.Code == ERROR_FILE_NOT_FOUND;
    }
    do {
        const std::wstring_view name(found.cFileName);
        // In a do-while, continue jumps to the condition, so FindNextFileW still moves on.
        if (name == L"." || name == L"..")
            continue;
        const DWORD attributes = found.dwFileAttributes;
        // Reparse points are checked first, so a link to a folder lists as Link; this listing
        // never gives Unknown or Other.
        const TListedType type = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? TListedType::Link
            : (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0                        ? TListedType::Folder
                                                                                  : TListedType::File;
        entries.push_back(TListedEntry{NarrowText(std::wstring(name)), type});
    } while (::FindNextFileW(search, &found));
    // After the last entry FindNextFileW fails with ERROR_NO_MORE_FILES; any other code means the
    // listing stopped short, and the entries appended so far remain.
    error = LastSystemError();
    ::FindClose(search);
    return error.Code == ERROR_NO_MORE_FILES;
}

std::string MakeTemporaryFolder(const std::string& stem)
{
    wchar_t top[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, top);
    if (length == 0 || length > MAX_PATH) {
        const std::string reason = WindowsErrorText(::GetLastError());
        throw TFileError(stem, "Cannot find the temporary folder: " + reason, reason);
    }
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0;; ++attempt) {
        // GetTempPathW's path ends in a backslash, so Stem follows it directly and a number below
        // 1'000'000'000 closes the name.
        const std::string name = NarrowText(std::wstring(top, length)) + stem + std::to_string(random() % 1'000'000'000);
        if (::CreateDirectoryW(WideName(name).c_str(), nullptr))
            return name;
        const DWORD error = ::GetLastError();
        // Only a clash with an existing name tries again with a new number; attempts 0 to 100 make
        // 101 tries before giving up.
        if (error != ERROR_ALREADY_EXISTS || attempt == 100) {
            const std::string reason = WindowsErrorText(error);
            throw TFileError(name, "Cannot make a temporary folder \"" + name + "\": " + reason, reason);
        }
    }
}

void* AllocatePages(std::size_t size)
{
    return ::VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

// MEM_RELEASE needs size 0 and frees the whole block VirtualAlloc gave, so Size goes unused.
void FreePages(void* pages, std::size_t)
{
    ::VirtualFree(pages, 0, MEM_RELEASE);
}

} // namespace platform

} // namespace tw
