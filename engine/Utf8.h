// SPDX-License-Identifier: GPL-3.0-or-later
// Telling valid UTF-8 from other bytes in file names and source text, which may be in
// any encoding.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tw {

// The sequence at the start of S (Available > 0 bytes): a valid one with its length, or
// the maximal ill-formed part (at least one byte) that one replacement character stands
// for, as Unicode recommends.
struct TUtf8Step {
    std::size_t length;
    bool valid;
};
TUtf8Step Utf8Step(const unsigned char* s, std::size_t available);

// Length of the valid UTF-8 sequence at the start of S (1 for ASCII), or 0 when there
// is none (a stray continuation byte, an overlong form, a surrogate, a cut sequence).
std::size_t Utf8SequenceLength(const unsigned char* s, std::size_t available);

// The code point of a sequence Utf8SequenceLength accepted.
unsigned Utf8CodePoint(const unsigned char* s, std::size_t length);

// A file name for text that cannot hold raw bytes (XML, a spreadsheet, a window): valid
// UTF-8 as it is, a backslash as "\\", and each other byte as "\xHH" (lower-case
// digits). Two different names stay different; a UTF-8 name without a backslash stays
// the same.
std::string EscapedName(std::string_view name);

// Appends code point Cp (at most U+10FFFF) in UTF-8; a surrogate (U+D800 to U+DFFF)
// gets its three bytes, as in file names of Windows, which may hold one alone.
void AppendUtf8(std::string& out, unsigned cp);

// Appends Count UTF-16 code units, the k-th given by Unit(k), in UTF-8. A surrogate
// without its other half becomes U+FFFD, or with KeepLoneSurrogates its own three bytes
// (so that a Windows file name holding one comes back the same from Utf16FromUtf8).
template <class UnitAt>
void AppendUtf16AsUtf8(std::string& out, std::size_t count, UnitAt&& unit, bool keepLoneSurrogates)
{
    for (std::size_t k = 0; k < count; ++k) {
        unsigned cp = unit(k);
        if (cp >= 0xD800 && cp <= 0xDBFF && k + 1 < count && unit(k + 1) >= 0xDC00 && unit(k + 1) <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(k + 1) - 0xDC00);
            ++k;
        } else if (cp >= 0xD800 && cp <= 0xDFFF && !keepLoneSurrogates) {
            cp = 0xFFFD; // half of a pair
        }
        AppendUtf8(out, cp);
    }
}

// A UTF-16 text (a Windows file name) in UTF-8, lone surrogates kept (see AppendUtf16AsUtf8).
std::string Utf8FromUtf16(std::u16string_view text);

// A UTF-8 text in UTF-16, the inverse of Utf8FromUtf16: the three bytes of a surrogate
// give it back (as U+FFFD without KeepLoneSurrogates); every maximal ill-formed part
// (a cut sequence, an overlong form, a stray byte) becomes one U+FFFD.
std::u16string Utf16FromUtf8(std::string_view text, bool keepLoneSurrogates = true);

} // namespace tw
