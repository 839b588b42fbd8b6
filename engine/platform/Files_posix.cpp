// SPDX-License-Identifier: GPL-3.0-or-later
// The POSIX calls behind engine/platform/Files.h.
#include "engine/platform/Files.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw {

// True when close succeeds; on failure errno says why, for LastSystemError.
bool CloseNativeFile(TNativeFile file)
{
    return ::close(file) == 0;
}

namespace platform {

namespace {

// Whole seconds scaled to ns plus the ns part: tv_sec 2 and tv_nsec 500 give 2'000'000'500.
long long NsOf(const struct timespec& t)
{
    return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
}

// Device and inode make the identity; the two times are the last modification and the last status
// change, both in ns.
TFileStamp StampOf(const struct stat& info)
{
    return TFileStamp{static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino),
                      static_cast<long long>(info.st_size), NsOf(info.st_mtim), NsOf(info.st_ctim)};
}

} // namespace

bool TSystemError::Missing() const
{
    // ENOTDIR counts too: a step on the way is a file, so the name leads nowhere, as with ENOENT.
    return Code == ENOENT || Code == ENOTDIR;
}

std::string TSystemError::Text() const
{
    return std::strerror(Code);
}

TSystemError LastSystemError()
{
    // Must be called right after the failed call, before anything else can change errno.
    return TSystemError{errno};
}

TSystemError FolderAsFileError()
{
    return TSystemError{EISDIR};
}

// O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
FileHandle OpenForReading(const std::string& fileName)
{
    // O_CLOEXEC keeps the descriptor from child processes, and O_NOCTTY keeps a terminal from
    // becoming the controlling one.
    return FileHandle(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
}

bool Inspect(const FileHandle& file, TFileKind& kind, TFileStamp& stamp)
{
    struct stat info {};
    // fstat asks about the open descriptor, so kind and stamp describe the very file being read,
    // even if its name now leads elsewhere.
    if (::fstat(file.get(), &info) != 0)
        return false;
    kind = S_ISREG(info.st_mode) ? TFileKind::Regular : S_ISDIR(info.st_mode) ? TFileKind::Folder : TFileKind::Other;
    stamp = StampOf(info);
    return true;
}

long long ReadAt(const FileHandle& file, char* into, std::size_t size, unsigned long long offset)
{
    for (;;) {
        // pread leaves the file position alone; a short count is returned as it is and the caller
        // reads on.
        const ssize_t got = ::pread(file.get(), into, size, static_cast<off_t>(offset));
        // Only EINTR is retried; any other failure returns -1 with errno kept for LastSystemError.
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

long long FileClockNowNs()
{
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return NsOf(now);
}

TEntryInfo InfoOf(const std::string& path)
{
    struct stat info {};
    // stat follows links: a link to nothing fails with ENOENT and reads as Missing, though
    // NameExists, using lstat, still sees it.
    if (::stat(path.c_str(), &info) != 0) {
        const TSystemError error{errno};
        return {error.Missing() ? TEntryType::Missing : TEntryType::Unreadable, error};
    }
    const TEntryType type = S_ISDIR(info.st_mode) ? TEntryType::Folder
        : S_ISREG(info.st_mode)                   ? TEntryType::File
                                                  : TEntryType::Other;
    return {type, {}, static_cast<long long>(info.st_size)};
}

bool IdOf(const std::string& path, TFileId& id, TSystemError& error)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        error = TSystemError{errno};
        return false;
    }
    id = TFileId{static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino)};
    return true;
}

bool NameExists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool ListFolder(const std::string& folder, std::vector<TListedEntry>& entries, TSystemError& error)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        error = TSystemError{errno};
        return false;
    }
    // readdir returns null both at the end and on failure; errno, cleared before each call, tells
    // the two apart.
    errno = 0;
    while (const dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
            // d_type comes from the listing without another stat; file systems that do not fill it
            // give DT_UNKNOWN, mapped to Unknown.
            const TListedType type = e->d_type == DT_DIR ? TListedType::Folder
                : e->d_type == DT_REG                    ? TListedType::File
                : e->d_type == DT_LNK                    ? TListedType::Link
                : e->d_type == DT_UNKNOWN                ? TListedType::Unknown
                                                         : TListedType::Other;
            entries.push_back(TListedEntry{e->d_name, type});
        }
        errno = 0;
    }
    // Taken before closedir, which may change errno; entries read before a failure stay appended.
    const int readError = errno;
    ::closedir(dir);
    error = TSystemError{readError};
    return readError == 0;
}

std::string MakeTemporaryFolder(const std::string& stem)
{
    // mkdtemp replaces the six X's in place and makes the folder, with access for its owner only,
    // in one step.
    std::string pattern = (std::filesystem::temp_directory_path() / (stem + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) {
        const std::string reason = std::strerror(errno);
        throw TFileError(pattern, "Cannot make a temporary folder \"" + pattern + "\": " + reason, reason);
    }
    return pattern;
}

void* AllocatePages(std::size_t size)
{
    void* pages = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // MAP_FAILED is not nullptr, so it is turned into the nullptr the header promises; an
    // anonymous mapping starts zero-filled.
    return pages == MAP_FAILED ? nullptr : pages;
}

void FreePages(void* pages, std::size_t size)
{
    ::munmap(pages, size);
}

} // namespace platform

} // namespace tw
