// SPDX-License-Identifier: GPL-3.0-or-later
// The safe output writer on POSIX: a temporary file beside the target, renamed into place,
// removed by the handlers of SIGINT, SIGTERM and SIGHUP.
#include "reports/OutputFile.h"

#include "engine/FileHandle.h"
#include "engine/TextFile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace tw {

namespace {

[[noreturn]] void Fail(const std::string& fileName, const std::string& reason)
{
    throw TFileError(fileName, "Cannot write \"" + fileName + "\": " + reason);
}

[[noreturn]] void FailErrno(const std::string& fileName, int error) { Fail(fileName, std::strerror(error)); }

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a chain of symbolic links ends at; Path itself when it is no link. A dangling
// link yields the name it points to, so that the file is created there.
std::string FollowLinks(const std::string& path)
{
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        char target[PATH_MAX];
        const ssize_t len = ::readlink(current.c_str(), target, sizeof target - 1);
        if (len < 0)
            return current;
        const std::string next(target, static_cast<std::size_t>(len));
        current = !next.empty() && next[0] == '/' ? next : FolderOf(current) + "/" + next;
    }
    Fail(path, "too many levels of symbolic links");
}

void WriteAll(int fd, std::string_view content, const std::string& fileName)
{
    std::size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            FailErrno(fileName, errno);
        }
        written += static_cast<std::size_t>(n);
    }
}

// Opens Path and writes Content into it as it is: for devices, FIFOs and files that must
// keep their identity.
void WriteDirectly(const std::string& path, std::string_view content, const std::string& fileName, bool truncate)
{
    FileHandle file(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | (truncate ? O_TRUNC : 0)));
    if (!file.IsOpen())
        FailErrno(fileName, errno);
    WriteAll(file.get(), content, fileName);
    if (!file.Close())
        FailErrno(fileName, errno);
}

// The temporary file a write has open, for the signal handler. One write at a time.
char g_tempPath[PATH_MAX + 32];
std::atomic<bool> g_tempActive{false};
struct sigaction g_previous[3];
bool g_handled[3]; // the signals the handler is installed for: those not ignored
constexpr int kCleanupSignals[3] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void RemoveTempOnSignal(int signal)
{
    if (g_tempActive.exchange(false))
        ::unlink(g_tempPath);
    for (int k = 0; k < 3; ++k)
        if (kCleanupSignals[k] == signal)
            ::sigaction(signal, &g_previous[k], nullptr);
    ::raise(signal);
}

// Keeps the temporary file known to the signal handlers while it exists, and removes it
// unless it was renamed into place. The handlers are in place before the file is made,
// and the signals wait while it is made, so that no moment leaves it behind.
class TempFileGuard {
public:
    TempFileGuard()
    {
        g_tempActive = false;
        struct sigaction action {};
        action.sa_handler = RemoveTempOnSignal;
        sigemptyset(&action.sa_mask);
        // A signal ignored when the program started (nohup, trap "" HUP, SIGINT in a
        // background job) stays ignored: it ends nothing, so it removes nothing.
        for (int k = 0; k < 3; ++k) {
            ::sigaction(kCleanupSignals[k], nullptr, &g_previous[k]);
            g_handled[k] = g_previous[k].sa_handler != SIG_IGN;
            if (g_handled[k])
                ::sigaction(kCleanupSignals[k], &action, nullptr);
        }
    }
    ~TempFileGuard()
    {
        g_tempActive = false;
        if (!path_.empty() && !renamed_)
            ::unlink(path_.c_str());
        for (int k = 0; k < 3; ++k)
            if (g_handled[k])
                ::sigaction(kCleanupSignals[k], &g_previous[k], nullptr);
    }
    TempFileGuard(const TempFileGuard&) = delete;
    TempFileGuard& operator=(const TempFileGuard&) = delete;

    // Makes the temporary file with the signals held back until its name is known here.
    int Create(const std::string& folder, std::string& path);
    void Renamed() { renamed_ = true; }

private:
    std::string path_;
    bool renamed_ = false;
};

// Creates a new, empty temporary file in Folder with a short name; its mode is 0666 less
// the umask, as for any new file.
int CreateTempFile(const std::string& folder, std::string& path)
{
    static const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = "/.twinwatch-";
        for (int k = 0; k < 8; ++k)
            name += digits[random() % (sizeof digits - 1)];
        path = folder + name;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

int TempFileGuard::Create(const std::string& folder, std::string& path)
{
    sigset_t held, previous;
    sigemptyset(&held);
    for (int signal : kCleanupSignals)
        sigaddset(&held, signal);
    ::pthread_sigmask(SIG_BLOCK, &held, &previous);
    const int fd = CreateTempFile(folder, path);
    const int error = errno;
    if (fd >= 0) {
        path_ = path;
        // Folder names are at most PATH_MAX long, and the temporary name adds 20 bytes.
        if (path.size() < sizeof g_tempPath) {
            std::memcpy(g_tempPath, path.c_str(), path.size() + 1);
            g_tempActive = true;
        }
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    return fd;
}

// The descriptor a name stands for: /dev/stdout, /dev/stderr, /dev/fd/N and
// /proc/self/fd/N (or /proc/<this process>/fd/N), looked for in the name and in every
// link it leads through, before the link to the open file itself is followed; -1 for
// any other name.
int DescriptorNamed(const std::string& fileName)
{
    const std::string ownProc = "/proc/" + std::to_string(::getpid()) + "/fd/";
    const auto numberAfter = [](const std::string& path, const std::string& prefix) {
        if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0)
            return -1;
        int fd = 0;
        for (std::size_t k = prefix.size(); k < path.size(); ++k) {
            if (path[k] < '0' || path[k] > '9' || fd > 100000000)
                return -1;
            fd = fd * 10 + (path[k] - '0');
        }
        return fd;
    };
    std::string current = fileName;
    for (int hops = 0; hops < 40; ++hops) {
        if (current == "/dev/stdout")
            return STDOUT_FILENO;
        if (current == "/dev/stderr")
            return STDERR_FILENO;
        for (const std::string& prefix : {std::string("/dev/fd/"), std::string("/proc/self/fd/"),
                                          std::string("/proc/thread-self/fd/"), ownProc})
            if (const int fd = numberAfter(current, prefix); fd >= 0)
                return fd;
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return -1;
        char target[PATH_MAX];
        const ssize_t len = ::readlink(current.c_str(), target, sizeof target - 1);
        if (len < 0)
            return -1;
        const std::string next(target, static_cast<std::size_t>(len));
        current = !next.empty() && next[0] == '/' ? next : FolderOf(current) + "/" + next;
    }
    return -1;
}

bool MayWrite(const std::string& path, const struct stat& info)
{
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access(path.c_str(), W_OK) == 0;
}

} // namespace

void WriteOutputFile(const std::string& fileName, std::string_view content)
{
    if (fileName.empty())
        throw TFileError("Cannot write: no file name given");
    // An open descriptor (the shell's redirection of standard output, say) is written
    // through at its offset: replacing what it names would cut out what others wrote
    // into the same file before and after.
    if (const int fd = DescriptorNamed(fileName); fd >= 0) {
        if (::fcntl(fd, F_GETFD) < 0)
            FailErrno(fileName, errno);
        WriteAll(fd, content, fileName);
        return;
    }
    struct stat info {};
    // stat follows every link, /proc's links to open descriptors included.
    const bool exists = ::stat(fileName.c_str(), &info) == 0;
    if (!exists && errno != ENOENT)
        FailErrno(fileName, errno);
    if (exists && S_ISDIR(info.st_mode))
        FailErrno(fileName, EISDIR);
    if (exists && !S_ISREG(info.st_mode)) {
        WriteDirectly(fileName, content, fileName, false);
        return;
    }
    const std::string target = FollowLinks(fileName);
    // Another process's descriptor names no place where a file could be put instead.
    if (exists && target.rfind("/proc/", 0) == 0) {
        WriteDirectly(fileName, content, fileName, true);
        return;
    }
    if (exists && !MayWrite(target, info))
        Fail(fileName, "the file is read-only");
    const std::string folder = FolderOf(target);
    if (exists && (info.st_nlink > 1 || ::access(folder.c_str(), W_OK) != 0)) {
        WriteDirectly(target, content, fileName, true);
        return;
    }

    std::string tempPath;
    TempFileGuard guard;
    FileHandle temp(guard.Create(folder, tempPath));
    if (!temp.IsOpen()) {
        const int error = errno;
        if (exists && (error == EACCES || error == EPERM)) {
            WriteDirectly(target, content, fileName, true);
            return;
        }
        FailErrno(fileName, error);
    }
    if (exists) {
        if (::fchmod(temp.get(), info.st_mode & 07777) != 0)
            FailErrno(fileName, errno);
        // Keeping the owner works for root and for a group the user belongs to; otherwise
        // the file becomes the user's, as with any editor that saves by renaming.
        const bool ownerKept = ::fchown(temp.get(), info.st_uid, info.st_gid) == 0
            || ::fchown(temp.get(), static_cast<uid_t>(-1), info.st_gid) == 0;
        (void)ownerKept;
    }
    WriteAll(temp.get(), content, fileName);
    if (::fsync(temp.get()) != 0)
        FailErrno(fileName, errno);
    if (!temp.Close())
        FailErrno(fileName, errno);
    if (::rename(tempPath.c_str(), target.c_str()) != 0)
        FailErrno(fileName, errno);
    guard.Renamed();
}

} // namespace tw
