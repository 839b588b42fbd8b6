#include "CheckSum.h"

namespace tw {

namespace {

constexpr std::array<std::uint32_t, 256> MakeCrcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        table[n] = c;
    }
    return table;
}

// Windows-1252 letters above 0x7F and their partners of the other case.
constexpr bool IsAnsiLowerLetter(unsigned c)
{
    return (c >= 'a' && c <= 'z') || c == 0x9A || c == 0x9C || c == 0x9E || c == 0xFF
        || (c >= 0xE0 && c <= 0xFE && c != 0xF7);
}

constexpr unsigned UpperPartner(unsigned c)
{
    switch (c) {
    case 0x9A: return 0x8A; // š Š
    case 0x9C: return 0x8C; // œ Œ
    case 0x9E: return 0x8E; // ž Ž
    case 0xFF: return 0x9F; // ÿ Ÿ
    default: return c - 0x20;
    }
}

constexpr std::array<unsigned char, 256> MakeUpperTable()
{
    std::array<unsigned char, 256> t{};
    for (unsigned c = 0; c < 256; ++c)
        t[c] = static_cast<unsigned char>(IsAnsiLowerLetter(c) ? UpperPartner(c) : c);
    return t;
}

constexpr std::array<unsigned char, 256> MakeLowerTable()
{
    std::array<unsigned char, 256> t{};
    for (unsigned c = 0; c < 256; ++c)
        t[c] = static_cast<unsigned char>(c);
    for (unsigned c = 0; c < 256; ++c)
        if (IsAnsiLowerLetter(c))
            t[UpperPartner(c)] = static_cast<unsigned char>(c);
    return t;
}

} // namespace

const std::array<std::uint32_t, 256> CRC32Table = MakeCrcTable();
const std::array<unsigned char, 256> AnsiUpperTable = MakeUpperTable();
const std::array<unsigned char, 256> AnsiLowerTable = MakeLowerTable();

void AnsiUpperInPlace(std::string& s)
{
    for (char& c : s)
        c = AnsiUpper(c);
}

void AnsiLowerInPlace(std::string& s)
{
    for (char& c : s)
        c = AnsiLower(c);
}

std::string NormalizeLine(std::string_view s)
{
    std::string result;
    result.reserve(s.size());
    for (char c : s)
        if (static_cast<unsigned char>(c) > 32)
            result.push_back(c);
    if (result.size() >= 2 && result[0] == '/' && result[1] == '/')
        result.clear();
    return result;
}

std::uint32_t StrCRC32(std::string_view s)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : s)
        crc = UpdateCRC32(c, crc);
    return ~crc;
}

std::uint32_t TextCheckSum(std::string_view s)
{
    TCheckSumBuilder builder;
    builder.Add(s);
    return builder.Result();
}

} // namespace tw
