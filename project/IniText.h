// SPDX-License-Identifier: GPL-3.0-or-later
// Reading an ini text line by line, without Qt, keeping what a settings reader needs to
// tell its user where a fault stands: every line's number, and every key as often as it
// is given.
//
//   ; a comment (also # ...)
//   [Section]
//   key = value
//   key = "value with blanks at its ends"
//
// Blanks around names and values do not count; a value in a pair of double or single
// quotes is read without them. Blank lines and comments are passed over. A line that
// is none of these is kept as Malformed, for the reader to refuse: nothing is dropped
// without a word. Line ends are LF, CR LF or CR; a UTF-8 byte-order mark at the start
// is no part of the first line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

struct TIniLine {
    enum class TKind : std::uint8_t {
        Section,   // [Name]: Name in Section
        Key,       // Key = Value, in the section of Section ("" before the first)
        Malformed, // anything else: Value holds the line as written
    };
    TKind Kind = TKind::Malformed;
    std::int32_t Number = 0; // from 1
    std::string Section;
    std::string Key;
    std::string Value;
};

// The lines of Text that say something, in their order.
std::vector<TIniLine> ReadIniLines(std::string_view text);

// Whether two names are the same, ASCII letters in either case.
bool SameIniName(std::string_view a, std::string_view b);

} // namespace tw
