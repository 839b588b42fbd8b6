// SPDX-License-Identifier: GPL-3.0-or-later
// Line normalisation and the CRC-32 checksums that make two lines "equal".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace tw {

// Standard CRC-32 table for the reflected polynomial 0xEDB88320, built at compile time.
extern const std::array<std::uint32_t, 256> CRC32Table;

// Bytes 0x80..0xFF are mapped by the Windows-1252 code page, ASCII letters as usual.
extern const std::array<unsigned char, 256> AnsiUpperTable;
extern const std::array<unsigned char, 256> AnsiLowerTable;

inline char AnsiUpper(char c) { return static_cast<char>(AnsiUpperTable[static_cast<unsigned char>(c)]); }
inline char AnsiLower(char c) { return static_cast<char>(AnsiLowerTable[static_cast<unsigned char>(c)]); }
void AnsiUpperInPlace(std::string& s);
void AnsiLowerInPlace(std::string& s);

inline std::uint32_t UpdateCRC32(std::uint8_t b, std::uint32_t crc)
{
    return CRC32Table[(crc ^ b) & 0xFFu] ^ (crc >> 8);
}

std::uint32_t StrCRC32(std::string_view s);

// The normal form of a text, the one rule that makes two lines (or two blocks) equal:
// every byte above 32, upper-cased by the Windows-1252 table (NormalByteTable); empty
// when what is kept begins with "//". NormaliseLine is the same rule for the lines of a
// buffer, sixteen bytes a step.
std::string NormalForm(std::string_view s);

// StrCRC32 of NormalForm(S).
std::uint32_t TextCheckSum(std::string_view s);

// For every byte: its upper-case form (low eight bits), whether it is kept in the normal
// form (bit 8: above 32) and whether it ends a line (bit 9: LF, CR, NUL).
extern const std::array<std::uint16_t, 256> NormalByteTable;
inline constexpr std::uint16_t NormalByteKept = 0x100;
inline constexpr std::uint16_t NormalByteEndsLine = 0x200;

// Whether a line whose upper-cased bytes above 32 are Kept has an empty normal form.
inline bool IsEmptyNormalForm(std::string_view kept)
{
    return kept.empty() || (kept.size() >= 2 && kept[0] == '/' && kept[1] == '/');
}

// Writes the upper-cased bytes above 32 from P up to the end of its line (LF, CR or NUL,
// never beyond End, where a NUL must stand) to Out, advancing Out, and returns where the
// line ends. Out may be written up to 16 bytes beyond what it keeps.
const char* NormaliseLine(const char* p, const char* end, char*& out);

// Where the next line begins after the line end at P (a CR LF is one line end; at a NUL,
// P itself). The byte after a CR must be readable: a NUL stands behind the text.
inline const char* SkipLineBreak(const char* p)
{
    if (*p == '\r')
        ++p;
    if (*p == '\n')
        ++p;
    return p;
}

// Calls Fn(std::string_view kept) for every line of Text as ForEachLine does, with the
// line's upper-cased bytes above 32 written to Kept, which has room for Text.size() + 16
// bytes: one pass over the bytes. Text.data()[Text.size()] must be a NUL. Fn may take
// the line's first byte as a second argument. Returns where the text ended (at its end
// or at a NUL).
template <class Fn>
const char* ForEachNormalLine(std::string_view text, char* kept, Fn&& fn)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end && *p != 0) {
        const char* const line = p;
        char* out = kept;
        p = NormaliseLine(p, end, out);
        const std::string_view normal(kept, static_cast<std::size_t>(out - kept));
        if constexpr (std::is_invocable_v<Fn&, std::string_view, const char*>)
            fn(normal, line);
        else
            fn(normal);
        p = SkipLineBreak(p);
    }
    return p;
}

// CRC-32 register update over a run of bytes (the register as kept before the final complement).
std::uint32_t UpdateCRC32(std::uint32_t crc, const unsigned char* bytes, std::size_t count);

} // namespace tw
