// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Utf8.h"

namespace tw {

// The lead byte fixes the length and the allowed range of the second byte. On failure the bytes
// checked so far are returned: E0 80 gives {1, false}, and E2 82 at the end of the input gives {2,
// false}.
TUtf8Step Utf8Step(const unsigned char* s, std::size_t available)
{
    const unsigned char c = s[0];
    if (c < 0x80)
        return {1, true};
    std::size_t length = 0;
    unsigned char lo = 0x80; // the range the second byte must lie in
    unsigned char hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0)
            lo = 0xA0; // no overlong forms
        else if (c == 0xED)
            hi = 0x9F; // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0)
            lo = 0x90; // no overlong forms
        else if (c == 0xF4)
            hi = 0x8F; // nothing above U+10FFFF
    } else {
        // C0, C1, F5 to FF and any continuation byte in the lead position land here.
        return {1, false};
    }
    for (std::size_t m = 1; m < length; ++m) {
        if (m >= available || s[m] < lo || s[m] > hi)
            return {m, false};
        // Only the second byte has a narrowed range; every later byte is a plain continuation, 80
        // to BF.
        lo = 0x80;
        hi = 0xBF;
    }
    return {length, true};
}

std::size_t Utf8SequenceLength(const unsigned char* s, std::size_t available)
{
    const TUtf8Step step = Utf8Step(s, available);
    return step.valid ? step.length : 0;
}

unsigned Utf8CodePoint(const unsigned char* s, std::size_t length)
{
    static constexpr unsigned char LeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    // The mask keeps the payload bits of the lead byte. For example E2 82 AC gives 2, then 0x82,
    // then 0x20AC.
    unsigned cp = s[0] & LeadBits[length];
    for (std::size_t m = 1; m < length; ++m)
        cp = (cp << 6) | (s[m] & 0x3Fu);
    return cp;
}

std::string EscapedName(std::string_view name)
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(name.size());
    const auto* s = reinterpret_cast<const unsigned char*>(name.data());
    for (std::size_t k = 0; k < name.size();) {
        const std::size_t length = Utf8SequenceLength(s + k, name.size() - k);
        // Each ill-formed byte is escaped on its own and a backslash is doubled. Because of this,
        // an escape can never be mistaken for a name that held a literal backslash.
        if (length == 0) {
            out += "\\x";
            out += Hex[s[k] >> 4];
            out += Hex[s[k] & 0xF];
            ++k;
        } else if (s[k] == '\\') {
            out += "\\\\";
            ++k;
        } else {
            out.append(name.substr(k, length));
            k += length;
        }
    }
    return out;
}

void AppendUtf8(std::string& out, unsigned cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
        return;
    }
    // The continuation bytes are filled from the end, six bits at a time, and the remaining high
    // bits go into the lead byte. For 0x20AC this gives AC, then 82, then E0|2 = E2.
    const std::size_t length = cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
    static constexpr unsigned char Lead[] = {0, 0, 0xC0, 0xE0, 0xF0};
    char bytes[4];
    for (std::size_t m = length - 1; m > 0; --m, cp >>= 6)
        bytes[m] = static_cast<char>(0x80 | (cp & 0x3F));
    bytes[0] = static_cast<char>(Lead[length] | cp);
    out.append(bytes, length);
}

std::string Utf8FromUtf16(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    AppendUtf16AsUtf8(out, text.size(), [&](std::size_t k) { return static_cast<unsigned>(text[k]); }, true);
    return out;
}

std::u16string Utf16FromUtf8(std::string_view text, bool keepLoneSurrogates)
{
    std::u16string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t k = 0; k < text.size();) {
        const TUtf8Step step = Utf8Step(s + k, text.size() - k);
        unsigned cp = 0xFFFD;
        if (step.valid) {
            cp = Utf8CodePoint(s + k, step.length);
        } else if (keepLoneSurrogates && s[k] == 0xED && text.size() - k >= 3 && s[k + 1] >= 0xA0 && s[k + 1] <= 0xBF
                   && (s[k + 2] & 0xC0) == 0x80) {
            cp = Utf8CodePoint(s + k, 3); // a surrogate of its own
            k += 3;
            out.push_back(static_cast<char16_t>(cp));
            continue;
        }
        k += step.length;
        // Code points above the BMP become a pair of units. U+1F600 minus 0x10000 is 0xF600, which
        // gives D800+0x3D = D83D and DC00+0x200 = DE00.
        if (cp >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

} // namespace tw
