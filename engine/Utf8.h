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

// Appends code point Cp (at most U+10FFFF) in UTF-8.
void AppendUtf8(std::string& out, unsigned cp);

} // namespace tw
