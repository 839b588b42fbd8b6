// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/TextFile.h"

#include "engine/Utf8.h"
#include "engine/platform/Files.h"

#include <algorithm>
#include <cstring>

namespace tw {

namespace {

// Builds the message as what, the quoted name and the system's text, and keeps that text apart as
// the reason. For example "Cannot open file", "a.pas" and "Permission denied" give: Cannot open
// file "a.pas": Permission denied.
[[noreturn]] void ThrowFileError(const char* what, const std::string& fileName, const platform::TSystemError& error)
{
    const std::string reason = error.Text();
    throw TFileError(fileName, std::string(what) + " \"" + fileName + "\": " + reason, reason);
}

} // namespace

long long FileClockNowNs()
{
    return platform::FileClockNowNs();
}

FileHandle OpenUnchanged(const std::string& fileName, const TFileStamp& stamp)
{
    FileHandle file = platform::OpenForReading(fileName);
    platform::TFileKind kind{};
    TFileStamp now;
    // A handle that failed to open is returned as it is. An open one is dropped when it cannot be
    // inspected, is not a regular file, or differs from Stamp in any field (device, inode, size,
    // modified or changed time).
    if (file.IsOpen() && (!platform::Inspect(file, kind, now) || kind != platform::TFileKind::Regular || !(now == stamp)))
        return FileHandle();
    return file;
}

void TFileBuffer::Reserve(std::size_t capacity)
{
    // The buffer only grows and is never shrunk, so it keeps the largest size met so far. Bytes
    // already held are copied into the new block.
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
    // The buffer is rebuilt whenever Text's capacity has grown since the last call, and its old
    // bytes are not kept. For example, a capacity of 1000 gives a scratch buffer of 1016 bytes.
    if (scratchCapacity_ < capacity_ + ScratchSlack || !scratch_) {
        // Not value-initialised: its users write every byte they read.
        scratchCapacity_ = capacity_ + ScratchSlack;
        scratch_.reset(new char[scratchCapacity_]);
    }
    return scratch_.get();
}

void TFileBuffer::Load(const std::string& fileName)
{
    // Emptied first, so that a throw below leaves Text empty rather than holding the previous
    // file.
    size_ = 0;
    const FileHandle file = platform::OpenForReading(fileName);
    if (!file.IsOpen())
        ThrowFileError("Cannot open file", fileName, platform::LastSystemError());
    platform::TFileKind kind{};
    TFileStamp stamp;
    if (!platform::Inspect(file, kind, stamp))
        ThrowFileError("Cannot read file", fileName, platform::LastSystemError());
    // Folders are tested before the general regular-file test so that they get the platform's own
    // wording for the error.
    if (kind == platform::TFileKind::Folder)
        ThrowFileError("Cannot read file", fileName, platform::FolderAsFileError());
    if (kind != platform::TFileKind::Regular)
        throw TFileError(fileName, "Cannot read file \"" + fileName + "\": not a regular file", "not a regular file");
    stamp_ = stamp;
    // A file that shrank while being read gives what is there.
    LoadRange(file, fileName, 0, static_cast<std::size_t>(stamp.Size));
}

void TFileBuffer::LoadSource(const std::string& fileName)
{
    Load(fileName);
    ConvertFromUtf16();
}

void TFileBuffer::ConvertFromUtf16()
{
    // Cleared first, so that a file shorter than two bytes, or one without a byte-order mark,
    // reports itself as not converted.
    converted_ = false;
    if (size_ < 2)
        return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data_.get());
    const bool little = bytes[0] == 0xFF && bytes[1] == 0xFE;
    const bool big = bytes[0] == 0xFE && bytes[1] == 0xFF;
    if (!little && !big)
        return;
    std::string text;
    // Each two-byte unit gives at most three UTF-8 bytes, and a four-byte pair gives four, so one
    // and a half times the byte count is always enough.
    text.reserve(size_ + size_ / 2);
    // Unit k starts after the two-byte mark. In little-endian order the low byte comes first: FF
    // FE 41 00 gives unit 0 = 0x0041.
    const auto unit = [&](std::size_t k) {
        const std::size_t at = 2 + 2 * k;
        return static_cast<unsigned>(little ? bytes[at] | bytes[at + 1] << 8 : bytes[at] << 8 | bytes[at + 1]);
    };
    // An odd byte left at the end is dropped by the division. Lone surrogates become U+FFFD here.
    AppendUtf16AsUtf8(text, (size_ - 2) / 2, unit, false);
    // The extra byte is room for the NUL after the text. The converted text is copied back into
    // the kept buffer, so the buffer is still reused.
    Reserve(text.size() + 1);
    std::memcpy(data_.get(), text.data(), text.size());
    size_ = text.size();
    data_[size_] = '\0';
    converted_ = true;
}

bool TFileBuffer::LoadRange(const FileHandle& file, const std::string& fileName, unsigned long long offset,
                            std::size_t size)
{
    // Emptied before Reserve, so growing the buffer copies nothing.
    size_ = 0;
    converted_ = false;
    Reserve(size + 1);
    while (size_ < size) {
        // Each read starts where the last one stopped, so short reads are resumed. A read of zero
        // bytes means the file ended early.
        const long long got = platform::ReadAt(file, data_.get() + size_, size - size_, offset + size_);
        if (got < 0)
            ThrowFileError("Cannot read file", fileName, platform::LastSystemError());
        if (got == 0)
            break;
        size_ += static_cast<std::size_t>(got);
    }
    // The NUL is written even after a short read, because Text's callers depend on it.
    data_[size_] = '\0';
    return size_ == size;
}

std::vector<std::string> LoadTextLines(const std::string& fileName)
{
    TFileBuffer file;
    file.LoadSource(fileName);
    std::vector<std::string> lines;
    // Lines are split after any UTF-16 conversion, and a NUL byte ends the text.
    ForEachLine(file.Text(), [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

std::vector<std::string> SplitListText(std::string_view text)
{
    // List files come through Load, not LoadSource, so only the UTF-8 mark is removed here. UTF-16
    // list files are not converted.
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
    // The lines can be moved out because the vector is local to this call.
    ForEachLineInRange(lines, firstLine, lastLine, [&](std::string& line) { list.push_back(std::move(line)); });
}

} // namespace tw
