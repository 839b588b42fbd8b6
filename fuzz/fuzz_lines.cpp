// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the line splitter (ForEachLine, ForEachLineInRange) and the line
// normalisation and checksums (NormalForm, ForEachNormalLine, TextCheckSum, StrCRC32). The input is the text of a source file.
#include "engine/CheckSum.h"
#include "fuzz/FuzzCheck.h"
#include "engine/TextFile.h"
#include "tests/engine/ReferenceNormalForm.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Lines as the search counts them, written out plainly: CR LF, LF or CR end a line,
// a NUL byte ends the text, a line break at the very end opens no further line.
std::vector<std::string_view> ReferenceLines(std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            i += (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

using tw::test::ReferenceNormalForm;

// CRC-32 bit by bit, without any table.
std::uint32_t ReferenceCrc(std::string_view s)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : s) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

// Deterministic choices (split points, ranges) drawn from the input itself.
class Choices {
public:
    explicit Choices(std::uint64_t seed) : state_(seed | 1u) {}
    std::uint64_t Next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(Next() % n); }

private:
    std::uint64_t state_;
};

void CheckLine(std::string_view line, std::string_view previousNormal, Choices& choose)
{
    for (char c : line)
        FUZZ_CHECK(c != '\r' && c != '\n' && c != '\0');

    const std::string normal = tw::NormalForm(line);
    FUZZ_CHECK(normal == ReferenceNormalForm(line));
    FUZZ_CHECK(normal.size() <= line.size());
    FUZZ_CHECK(tw::NormalForm(normal) == normal);

    FUZZ_CHECK(tw::StrCRC32(line) == ReferenceCrc(line));
    FUZZ_CHECK(tw::TextCheckSum(line) == (normal.empty() ? 0u : ReferenceCrc(normal)));
    // Lines in normal form are equal exactly when their checksums' inputs are.
    const std::string previous(previousNormal);
    if (previous == normal)
        FUZZ_CHECK(tw::TextCheckSum(previous) == tw::TextCheckSum(line));
    (void)choose;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Upper-casing keeps blanks blanks and non-blanks non-blank, and is idempotent:
    // the normal form relies on both.
    for (int c = 0; c < 256; ++c) {
        const unsigned char u = tw::AnsiUpperTable[static_cast<std::size_t>(c)];
        FUZZ_CHECK((u > 32) == (c > 32));
        FUZZ_CHECK(tw::AnsiUpperTable[u] == u);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Choices choose(size * 0x9E3779B97F4A7C15ull + (size > 0 ? data[0] : 0) + (size > 1 ? data[size - 1] * 131u : 0));

    std::vector<std::string_view> lines;
    tw::ForEachLine(text, [&](std::string_view line) { lines.push_back(line); });
    FUZZ_CHECK(lines == ReferenceLines(text));

    // The one-pass reader of normal forms sees the same lines, each upper-cased without
    // its bytes up to 32.
    {
        const std::string terminated(text);
        std::string kept(text.size() + 16, '\0');
        std::size_t index = 0;
        tw::ForEachNormalLine(std::string_view(terminated.c_str(), terminated.size()), kept.data(),
                              [&](std::string_view normal) {
                                  FUZZ_CHECK(index < lines.size());
                                  const std::string expected = ReferenceNormalForm(lines[index]);
                                  // A comment line keeps its bytes here; its normal form is empty.
                                  FUZZ_CHECK(tw::IsEmptyNormalForm(normal) ? expected.empty() : normal == expected);
                                  ++index;
                              });
        FUZZ_CHECK(index == lines.size());
    }

    // Joining the lines never yields more bytes than the input; the lines are views into
    // it, in order and without overlapping.
    std::size_t joined = 0;
    const char* after = text.data();
    for (std::string_view line : lines) {
        FUZZ_CHECK(line.data() >= after && line.data() + line.size() <= text.data() + text.size());
        after = line.data() + line.size();
        joined += line.size();
    }
    if (!lines.empty())
        FUZZ_CHECK(joined + lines.size() - 1 <= size);

    // A walk stopped after `stop` lines saw exactly the first `stop` lines.
    const std::size_t stop = 1 + choose.Below(lines.size() + 1);
    std::vector<std::string_view> prefix;
    tw::ForEachLine(text, [&](std::string_view line) {
        prefix.push_back(line);
        return prefix.size() < stop;
    });
    FUZZ_CHECK(prefix.size() == std::min(stop, lines.size()));
    FUZZ_CHECK(std::equal(prefix.begin(), prefix.end(), lines.begin()));

    // A range of lines: 1-based, inclusive, clipped to the lines there are.
    const long long n = static_cast<long long>(lines.size());
    const int bounds[] = {INT_MIN, -1, 0, 1, 2, static_cast<int>(n), static_cast<int>(n) + 1, INT_MAX};
    const int first = choose.Below(3) == 0 ? bounds[choose.Below(8)] : static_cast<int>(choose.Below(lines.size() + 3)) - 1;
    const int last = choose.Below(3) == 0 ? bounds[choose.Below(8)] : static_cast<int>(choose.Below(lines.size() + 3)) - 1;
    std::vector<std::string_view> range;
    tw::ForEachLineInRange(lines, first, last, [&](std::string_view line) { range.push_back(line); });
    std::vector<std::string_view> expected;
    for (long long i = 1; i <= n; ++i)
        if (i >= first && i <= last)
            expected.push_back(lines[static_cast<std::size_t>(i - 1)]);
    FUZZ_CHECK(range == expected);

    // Each line on its own, then all lines as one block.
    std::string previousNormal;
    std::string block;
    std::string linesJoined;
    for (std::string_view line : lines) {
        CheckLine(line, previousNormal, choose);
        previousNormal = ReferenceNormalForm(line);
        linesJoined.append(line);
        block.append(line).append("\r\n");
    }
    // Line breaks count as blanks: a block's sum is that of its lines joined.
    const std::uint32_t blockSum = tw::TextCheckSum(block);
    FUZZ_CHECK(blockSum == tw::TextCheckSum(linesJoined));
    FUZZ_CHECK(blockSum == ReferenceCrc(ReferenceNormalForm(block)));
    // Without a NUL byte every byte of the text is in some line or a line break.
    if (text.find('\0') == std::string_view::npos)
        FUZZ_CHECK(tw::TextCheckSum(text) == blockSum);
    return 0;
}
