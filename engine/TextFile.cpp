// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/TextFile.h"

#include "engine/FileHandle.h"
#include "engine/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw {

namespace {

[[noreturn]] void ThrowFileError(const char* what, const std::string& fileName, int error)
{
    throw TFileError(fileName, std::string(what) + " \"" + fileName + "\": " + std::strerror(error), std::strerror(error));
}

long long NsOf(const struct timespec& t)
{
    return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
}

TFileStamp StampOf(const struct stat& info)
{
    return TFileStamp{static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino),
                      static_cast<long long>(info.st_size), NsOf(info.st_mtim), NsOf(info.st_ctim)};
}

// O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
int OpenForReading(const std::string& fileName)
{
    return ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
}

} // namespace

long long FileClockNowNs()
{
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return NsOf(now);
}

int OpenUnchanged(const std::string& fileName, const TFileStamp& stamp)
{
    const int fd = OpenForReading(fileName);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !(StampOf(info) == stamp)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void TFileBuffer::Reserve(std::size_t capacity)
{
    if (capacity <= capacity_)
        return;
    // Not value-initialised: every byte used is read from the file first.
    std::unique_ptr<char[]> grown(new char[capacity]);
    if (size_ > 0)
        std::memcpy(grown.get(), data_.get(), size_);
    data_ = std::move(grown);
    capacity_ = capacity;
}

char* TFileBuffer::Scratch()
{
    if (scratchCapacity_ < capacity_ + ScratchSlack || !scratch_) {
        // Not value-initialised: its users write every byte they read.
        scratchCapacity_ = capacity_ + ScratchSlack;
        scratch_.reset(new char[scratchCapacity_]);
    }
    return scratch_.get();
}

void TFileBuffer::Load(const std::string& fileName)
{
    size_ = 0;
    FileHandle file(OpenForReading(fileName));
    if (file.get() < 0)
        ThrowFileError("Cannot open file", fileName, errno);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        ThrowFileError("Cannot read file", fileName, errno);
    if (S_ISDIR(info.st_mode))
        ThrowFileError("Cannot read file", fileName, EISDIR);
    if (!S_ISREG(info.st_mode))
        throw TFileError(fileName, "Cannot read file \"" + fileName + "\": not a regular file", "not a regular file");
    stamp_ = StampOf(info);
    // A file that shrank while being read gives what is there.
    LoadRange(file.get(), fileName, 0, static_cast<std::size_t>(info.st_size));
}

void TFileBuffer::LoadSource(const std::string& fileName)
{
    Load(fileName);
    ConvertFromUtf16();
}

void TFileBuffer::ConvertFromUtf16()
{
    converted_ = false;
    if (size_ < 2)
        return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data_.get());
    const bool little = bytes[0] == 0xFF && bytes[1] == 0xFE;
    const bool big = bytes[0] == 0xFE && bytes[1] == 0xFF;
    if (!little && !big)
        return;
    std::string text;
    text.reserve(size_ + size_ / 2);
    const auto unit = [&](std::size_t at) {
        return static_cast<unsigned>(little ? bytes[at] | bytes[at + 1] << 8 : bytes[at] << 8 | bytes[at + 1]);
    };
    for (std::size_t at = 2; at + 1 < size_; at += 2) {
        unsigned cp = unit(at);
        if (cp >= 0xD800 && cp <= 0xDBFF && at + 3 < size_ && unit(at + 2) >= 0xDC00 && unit(at + 2) <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(at + 2) - 0xDC00);
            at += 2;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD; // half of a pair
        }
        AppendUtf8(text, cp);
    }
    Reserve(text.size() + 1);
    std::memcpy(data_.get(), text.data(), text.size());
    size_ = text.size();
    data_[size_] = '\0';
    converted_ = true;
}

bool TFileBuffer::LoadRange(int fd, const std::string& fileName, unsigned long long offset, std::size_t size)
{
    size_ = 0;
    converted_ = false;
    Reserve(size + 1);
    while (size_ < size) {
        const ssize_t got = ::pread(fd, data_.get() + size_, size - size_, static_cast<off_t>(offset + size_));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            ThrowFileError("Cannot read file", fileName, errno);
        }
        if (got == 0)
            break;
        size_ += static_cast<std::size_t>(got);
    }
    data_[size_] = '\0';
    return size_ == size;
}

std::vector<std::string> LoadTextLines(const std::string& fileName)
{
    TFileBuffer file;
    file.LoadSource(fileName);
    std::vector<std::string> lines;
    ForEachLine(file.Text(), [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

std::vector<std::string> SplitListText(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::vector<std::string> lines;
    ForEachLine(text, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

std::vector<std::string> LoadListFile(const std::string& fileName)
{
    TFileBuffer file;
    file.Load(fileName);
    return SplitListText(file.Text());
}

void ReadLineRange(std::vector<std::string>& list, const std::string& fileName, int firstLine, int lastLine)
{
    std::vector<std::string> lines = LoadTextLines(fileName);
    ForEachLineInRange(lines, firstLine, lastLine, [&](std::string& line) { list.push_back(std::move(line)); });
}

} // namespace tw
