// Line normalisation and the CRC-32 checksums that make two lines "equal".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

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

// S without any byte of value 0..32; empty when what remains begins with "//".
std::string NormalizeLine(std::string_view s);

inline std::uint32_t UpdateCRC32(std::uint8_t b, std::uint32_t crc)
{
    return CRC32Table[(crc ^ b) & 0xFFu] ^ (crc >> 8);
}

std::uint32_t StrCRC32(std::string_view s);

// Whether the upper-cased NormalizeLine(S) equals Normal, without building it.
bool NormalFormEquals(std::string_view s, std::string_view normal);

// StrCRC32 of the upper-cased NormalizeLine(S).
std::uint32_t TextCheckSum(std::string_view s);

// CRC-32 register update over a run of bytes (the register as kept before the final complement).
std::uint32_t UpdateCRC32(std::uint32_t crc, const unsigned char* bytes, std::size_t count);

// Computes TextCheckSum of a text handed over in pieces (for instance the lines of a
// block without their line breaks), without building the joined text.
class TCheckSumBuilder {
public:
    void Add(std::string_view piece);
    // True when the normal form of everything added is empty.
    bool Empty() const { return kept_ == 0 || (kept_ >= 2 && first_[0] == '/' && first_[1] == '/'); }
    std::uint32_t Result() const { return Empty() ? 0u : ~crc_; }

private:
    std::uint32_t crc_ = 0xFFFFFFFFu;
    std::size_t kept_ = 0;
    unsigned char first_[2] = {0, 0};
};

} // namespace tw
