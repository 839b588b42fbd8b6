// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/CheckSum.h"

#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
// Defined only on x86 builds; it gates the SSSE3 line normaliser and its run-time processor check,
// so other targets build only the byte-by-byte path.
#define TW_HAVE_SSSE3_PATH 1
#endif

namespace tw {

namespace {

// Each entry is the reflected CRC register after shifting byte N through eight steps, each step
// dropping the low bit and folding in the polynomial when that bit was set.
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

// Only called for bytes IsAnsiLowerLetter accepts. Four Windows-1252 letters have partners at
// other offsets; every other lower letter sits 0x20 above its partner, e.g. 'a' 0x61 gives 0x41
// and 0xE9 gives 0xC9.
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

// Starts as the identity and maps each upper partner back to its lower letter, so bytes with no
// partner, such as 0xD7 (0xF7 is left out), stay as they are.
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

// Example entries: 'a' becomes 0x141 (upper 'A' plus the kept bit), while '\n' becomes 0x20A,
// ending a line and never kept since it is not above 32.
constexpr std::array<std::uint16_t, 256> MakeNormalByteTable()
{
    const std::array<unsigned char, 256> upper = MakeUpperTable();
    std::array<std::uint16_t, 256> t{};
    for (unsigned c = 0; c < 256; ++c) {
        t[c] = upper[c];
        if (c > 32)
            t[c] |= NormalByteKept;
        if (c == '\n' || c == '\r' || c == 0)
            t[c] |= NormalByteEndsLine;
    }
    return t;
}

// Tables for taking eight bytes a step ("slicing by eight"); table 0 is the plain one.
using SliceTables = std::array<std::array<std::uint32_t, 256>, 8>;

// Row K gives the register change of byte N followed by K zero bytes, so eight input bytes can be
// folded in with eight independent lookups XORed together.
constexpr SliceTables MakeSliceTables()
{
    SliceTables t{};
    t[0] = MakeCrcTable();
    for (std::size_t k = 1; k < 8; ++k)
        for (std::size_t n = 0; n < 256; ++n)
            t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFFu];
    return t;
}

constexpr SliceTables Slices = MakeSliceTables();

// Reads little-endian whatever the host order, one byte at a time, so P need not be aligned.
inline std::uint32_t Load32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8
        | static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

} // namespace

const std::array<std::uint32_t, 256> CRC32Table = MakeCrcTable();
const std::array<unsigned char, 256> AnsiUpperTable = MakeUpperTable();
const std::array<unsigned char, 256> AnsiLowerTable = MakeLowerTable();
const std::array<std::uint16_t, 256> NormalByteTable = MakeNormalByteTable();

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

// Example: "  // x" keeps "//X" and is cleared, while "a // c" keeps "A//C" and stays.
std::string NormalForm(std::string_view s)
{
    std::string kept;
    kept.reserve(s.size());
    for (const unsigned char c : s) {
        const std::uint16_t info = NormalByteTable[c];
        if (info & NormalByteKept)
            kept.push_back(static_cast<char>(info & 0xFFu));
    }
    if (IsEmptyNormalForm(kept))
        kept.clear();
    return kept;
}

namespace {

// Every byte is written, but Out advances only by the kept bit, which avoids a branch; a dropped
// byte may therefore be left just past the kept ones. Returns at the line-end byte without
// stepping over it.
const char* NormaliseLineBytewise(const char* text, char*& kept)
{
    auto* p = reinterpret_cast<const unsigned char*>(text);
    auto* out = reinterpret_cast<unsigned char*>(kept);
    // No test for the end: the NUL behind the text ends the last line.
    for (std::uint16_t info; !((info = NormalByteTable[*p]) & NormalByteEndsLine); ++p) {
        *out = static_cast<unsigned char>(info);
        out += (info >> 8) & 1u;
    }
    kept = reinterpret_cast<char*>(out);
    return reinterpret_cast<const char*>(p);
}

#if TW_HAVE_SSSE3_PATH
// For each set of eight kept bytes (a bit each), the shuffle that packs them to the front.
struct PackTables {
    unsigned char shuffle[256][8];
    unsigned char count[256];
};

// For mask 0b101 the shuffle is {0, 2, 0x80, ...} with count 2; a pshufb index with its high bit
// set writes a zero byte.
constexpr PackTables MakePackTables()
{
    PackTables t{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        unsigned n = 0;
        for (unsigned bit = 0; bit < 8; ++bit)
            if (mask & (1u << bit))
                t.shuffle[mask][n++] = static_cast<unsigned char>(bit);
        t.count[mask] = static_cast<unsigned char>(n);
        for (; n < 8; ++n)
            t.shuffle[mask][n] = 0x80; // a zero byte
    }
    return t;
}

constexpr PackTables Pack = MakePackTables();

// Sixteen bytes a step for as long as the line holds only ASCII; the rest byte by byte.
__attribute__((target("ssse3"))) const char* NormaliseLineSsse3(const char* p, const char* end, char*& kept)
{
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i nul = _mm_setzero_si128();
    const __m128i blank = _mm_set1_epi8(32);
    const __m128i beforeA = _mm_set1_epi8('a' - 1);
    const __m128i afterZ = _mm_set1_epi8('z' + 1);
    const __m128i caseBit = _mm_set1_epi8(0x20);
    const __m128i secondHalf = _mm_set1_epi8(8);
    char* out = kept;
    // Needs sixteen readable bytes a step; the shorter tail goes to the byte-by-byte loop.
    while (end - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto ends = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr)), _mm_cmpeq_epi8(bytes, nul))));
        // Bytes before the first line end in this block, or 16 if none; e.g. ends 0b1000 gives
        // length 3 and inLine 0b111.
        const unsigned length = ends ? static_cast<unsigned>(__builtin_ctz(ends)) : 16;
        const unsigned inLine = (1u << length) - 1;
        // Bytes above 0x7F are letters of Windows-1252 for the table to upper-case.
        if (static_cast<unsigned>(_mm_movemask_epi8(bytes)) & inLine)
            break;
        // max(byte, 32) equals 32 exactly for bytes of 32 or below, the ones dropped.
        const auto blanks = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(bytes, blank), blank)));
        const unsigned keep = ~blanks & inLine;
        // The signed compares are right only because no byte here is above 0x7F.
        const __m128i lower = _mm_and_si128(_mm_cmpgt_epi8(bytes, beforeA), _mm_cmplt_epi8(bytes, afterZ));
        const __m128i upper = _mm_sub_epi8(bytes, _mm_and_si128(lower, caseBit));
        const unsigned low = keep & 0xFFu;
        const unsigned high = keep >> 8;
        // Each half stores a full eight bytes even when fewer are kept, which is why Out may be
        // overrun by up to sixteen bytes.
        const __m128i lowOrder = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(Pack.shuffle[low]));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(upper, lowOrder));
        out += Pack.count[low];
        // Adding 8 picks the second half; padding indices become 0x88 and still write zero.
        const __m128i highOrder = _mm_add_epi8(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(Pack.shuffle[high])), secondHalf);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(upper, highOrder));
        out += Pack.count[high];
        // With a line end in the block, P stops at that byte; otherwise all sixteen were consumed.
        p += length;
        if (ends) {
            kept = out;
            return p;
        }
    }
    kept = out;
    return NormaliseLineBytewise(p, kept);
}

// Decided once at static initialisation, then read on every call.
const bool UseSsse3 = [] {
    __builtin_cpu_init(); // may run before the run-time library has looked at the processor
    return __builtin_cpu_supports("ssse3") != 0;
}();
#endif

} // namespace

const char* NormaliseLine(const char* p, [[maybe_unused]] const char* end, char*& out)
{
#if TW_HAVE_SSSE3_PATH
    if (UseSsse3)
        return NormaliseLineSsse3(p, end, out);
#endif
    return NormaliseLineBytewise(p, out);
}

// Only the first four bytes of each eight are XORed with the register; the earliest byte takes the
// table with the most zero bytes after it.
std::uint32_t UpdateCRC32(std::uint32_t crc, const unsigned char* p, std::size_t n)
{
    for (; n >= 8; p += 8, n -= 8) {
        const std::uint32_t one = Load32(p) ^ crc;
        const std::uint32_t two = Load32(p + 4);
        crc = Slices[7][one & 0xFFu] ^ Slices[6][(one >> 8) & 0xFFu] ^ Slices[5][(one >> 16) & 0xFFu]
            ^ Slices[4][one >> 24] ^ Slices[3][two & 0xFFu] ^ Slices[2][(two >> 8) & 0xFFu]
            ^ Slices[1][(two >> 16) & 0xFFu] ^ Slices[0][two >> 24];
    }
    // Lines are short: most of them end in a few bytes short of eight.
    if (n >= 4) {
        const std::uint32_t one = Load32(p) ^ crc;
        crc = Slices[3][one & 0xFFu] ^ Slices[2][(one >> 8) & 0xFFu] ^ Slices[1][(one >> 16) & 0xFFu]
            ^ Slices[0][one >> 24];
        p += 4;
        n -= 4;
    }
    // Calls the header's single-byte update, whose arguments come byte first, register second.
    for (; n > 0; ++p, --n)
        crc = UpdateCRC32(*p, crc);
    return crc;
}

std::uint32_t StrCRC32(std::string_view s)
{
    return ~UpdateCRC32(0xFFFFFFFFu, reinterpret_cast<const unsigned char*>(s.data()), s.size());
}

// Lines equal once normalised get one sum: "a = b;" and "A=B;" both become "A=B;".
std::uint32_t TextCheckSum(std::string_view s)
{
    return StrCRC32(NormalForm(s));
}

} // namespace tw
