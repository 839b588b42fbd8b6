// SPDX-License-Identifier: GPL-3.0-or-later
// Reading text files the way the duplicate search counts their lines.
#pragma once

#include "engine/FileHandle.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tw {

// A file that cannot be opened, read or written; the message names the file, and so
// does FileName where the thrower knew it apart.
class TFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    TFileError(std::string fileName, const std::string& message, std::string reason = {})
        : std::runtime_error(message), fileName_(std::move(fileName)), reason_(std::move(reason))
    {
    }
    const std::string& FileName() const { return fileName_; }
    // What failed, in the system's words ("Permission denied"), where the thrower knew it.
    const std::string& Reason() const { return reason_; }

private:
    std::string fileName_;
    std::string reason_;
};

// A file or folder as the system knows it, whatever name leads to it.
struct TFileId {
    unsigned long long Device = 0;
    unsigned long long Inode = 0;
    bool operator==(const TFileId&) const = default;
};

struct TFileIdHash {
    std::size_t operator()(const TFileId& id) const { return std::hash<unsigned long long>()(id.Inode * 31 + id.Device); }
};

// What a regular file was when it was read: the same stamp later means the same bytes,
// provided the file had last changed well before it was read (see Settled).
struct TFileStamp {
    unsigned long long Device = 0;
    unsigned long long Inode = 0;
    long long Size = 0;
    long long ModifiedNs = 0;
    long long ChangedNs = 0;
    bool operator==(const TFileStamp&) const = default;
    TFileId Id() const { return TFileId{Device, Inode}; }

    // Whether the file had last changed a good while before Now (ns since the epoch,
    // as the file times). File times move in steps, of a few milliseconds on most file
    // systems and of two seconds on FAT: a file written in the step in which it was read
    // could be written again without its stamp changing.
    bool Settled(long long nowNs) const { return ChangedNs + SettleNs < nowNs; }
    static constexpr long long SettleNs = 2'100'000'000;
};

// Now, in ns since the epoch, the clock of file times.
long long FileClockNowNs();

// Opens FileName for reading if it is still the file Stamp describes; a handle that is
// not open otherwise.
FileHandle OpenUnchanged(const std::string& fileName, const TFileStamp& stamp);

// The bytes of one file, in a buffer that is kept and reused from file to file.
class TFileBuffer {
public:
    // Loads a whole regular file, replacing the previous content: no more than the file
    // held when it was opened, so a file that grows while it is read (or a device that
    // never ends) cannot exhaust memory. Anything else (a FIFO, a device, a socket) is
    // refused without blocking. Throws TFileError.
    void Load(const std::string& fileName);
    // Load for a source file: one that begins with a UTF-16 byte-order mark (Delphi can
    // save units so) is converted to UTF-8, without the mark. List files and baselines
    // are read as their bytes.
    void LoadSource(const std::string& fileName);
    // Whether the last LoadSource converted the file from UTF-16: its text is then no longer
    // the file's bytes, and offsets into it are no offsets into the file.
    bool Converted() const { return converted_; }
    // Loads Size bytes from Offset of the open File (named FileName), replacing the
    // content; false when the file ends before them. Throws TFileError.
    bool LoadRange(const FileHandle& file, const std::string& fileName, unsigned long long offset, std::size_t size);
    // The file the last Load read, as it was then.
    const TFileStamp& Stamp() const { return stamp_; }
    // A NUL follows the last byte (ForEachNormalLine relies on it).
    std::string_view Text() const { return std::string_view(data_.get(), size_); }
    // Room for 16 bytes more than Text holds (as ForEachNormalLine needs), kept from
    // file to file like the text.
    char* Scratch();
    static constexpr std::size_t ScratchSlack = 16;

private:
    void Reserve(std::size_t capacity);
    void ConvertFromUtf16();

    std::unique_ptr<char[]> data_;
    std::unique_ptr<char[]> scratch_;
    std::size_t scratchCapacity_ = 0;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    TFileStamp stamp_;
    bool converted_ = false;
};

// The first byte from P on (before End) that ends a line, LF, CR or NUL; End if none.
inline const char* FindLineEnd(const char* p, const char* end)
{
#if defined(__SSE2__)
    // Sixteen bytes a step: lines are a few dozen bytes long.
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i nul = _mm_setzero_si128();
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i ends = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr)),
                                          _mm_cmpeq_epi8(bytes, nul));
        if (const int mask = _mm_movemask_epi8(ends))
            return p + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    while (p < end && *p != '\0' && *p != '\n' && *p != '\r')
        ++p;
    return p;
}

// Calls Fn(std::string_view) for every line of Text. A line ends at CR LF, LF or CR;
// a NUL byte ends the text; a line break at the very end opens no further line.
// When Fn returns a bool, false stops the walk.
template <class Fn>
void ForEachLine(std::string_view text, Fn&& fn)
{
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && *p != '\0') {
        const char* start = p;
        p = FindLineEnd(p, end);
        const std::string_view line(start, static_cast<std::size_t>(p - start));
        if constexpr (std::is_same_v<decltype(fn(line)), bool>) {
            if (!fn(line))
                return;
        } else {
            fn(line);
        }
        if (p < end && *p == '\r')
            ++p;
        if (p < end && *p == '\n')
            ++p;
    }
}

// Calls Fn(line) for lines FirstLine..LastLine (1-based, inclusive) of Lines; lines past
// the end are skipped, LastLine < FirstLine yields nothing.
template <class Lines, class Fn>
void ForEachLineInRange(Lines& lines, int firstLine, int lastLine, Fn&& fn)
{
    const long long first = firstLine > 1 ? static_cast<long long>(firstLine) - 1 : 0;
    const long long last = std::min(static_cast<long long>(lastLine) - 1, static_cast<long long>(lines.size()) - 1);
    for (long long i = first; i <= last; ++i)
        fn(lines[static_cast<std::size_t>(i)]);
}

// All lines of a source file (LoadSource). Throws TFileError.
std::vector<std::string> LoadTextLines(const std::string& fileName);

// The lines of a list file's text, one name a line; a UTF-8 byte-order mark at the start
// (as Windows editors write it) is not part of the first name.
std::vector<std::string> SplitListText(std::string_view text);

// The lines of a list file. Throws TFileError.
std::vector<std::string> LoadListFile(const std::string& fileName);

// Appends lines FirstLine..LastLine (1-based, inclusive) of the file to List; lines
// past the end of the file are skipped, LastLine < FirstLine yields nothing.
void ReadLineRange(std::vector<std::string>& list, const std::string& fileName, int firstLine, int lastLine);

} // namespace tw
