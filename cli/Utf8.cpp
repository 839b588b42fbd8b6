/*
 * Checks, decodes and encodes single UTF-8 sequences. Utf8SequenceLength gives the length of a
 * well-formed sequence, or 0 for a bad one. Utf8CodePoint assembles the value of a sequence that
 * length accepted, and AppendUtf8 writes a value back as bytes.
 */
#include "Utf8.h"

namespace tw::cli {

std::size_t Utf8SequenceLength(const unsigned char* s, std::size_t available)
{
    const unsigned char c = s[0];
    if (c < 0x80)
        return 1;
    // C0 and C1 would only start overlong two-byte forms, and F5 and above would start values past
    // 0x10FFFF, so they count as invalid leads.
    const std::size_t len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    if (len == 0 || len > available)
        return 0;
    for (std::size_t m = 1; m < len; ++m)
        if ((s[m] & 0xC0) != 0x80)
            return 0;
    if (len == 3) {
        // The low six bits of the third byte cannot move the value across 0x800 or into or out of
        // D800..DFFF, so the lead and second byte decide it.
        const unsigned cp = ((c & 0x0Fu) << 12) | ((s[1] & 0x3Fu) << 6);
        if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))
            return 0;
    } else if (len == 4) {
        const unsigned cp = ((c & 0x07u) << 18) | ((s[1] & 0x3Fu) << 12);
        if (cp < 0x10000 || cp > 0x10FFFF)
            return 0;
    }
    return len;
}

unsigned Utf8CodePoint(const unsigned char* s, std::size_t length)
{
    static constexpr unsigned char LeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    unsigned cp = s[0] & LeadBits[length];
    for (std::size_t m = 1; m < length; ++m)
        cp = (cp << 6) | (s[m] & 0x3Fu);
    return cp;
}

void AppendUtf8(std::string& out, unsigned cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
        return;
    }
    const std::size_t length = cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
    static constexpr unsigned char Lead[] = {0, 0, 0xC0, 0xE0, 0xF0};
    char bytes[4];
    // Continuation bytes are filled from the last one back, six bits each, and the lead takes what
    // is left: 0xE9 gives A9, then C3.
    for (std::size_t m = length - 1; m > 0; --m, cp >>= 6)
        bytes[m] = static_cast<char>(0x80 | (cp & 0x3F));
    bytes[0] = static_cast<char>(Lead[length] | cp);
    out.append(bytes, length);
}

} // namespace tw::cli
