// SPDX-License-Identifier: GPL-3.0-or-later
// Where the two sides of an edited copy differ, for whatever shows them (the desktop's
// source panes, the html report): the tokens that differ within its matched lines
// (renamed identifiers, changed literals) and the lines between its runs (the gaps of a
// similar pair).
//
// The matched lines of the two sides pair up in order: every line of a side that holds a
// Pascal token and lies in no gap is matched, and the search matched them one to one.
// Paired lines are compared token by token, equal as the search compares them (letter
// case left out). Sides that do not pair up as they should (a file changed since the
// search) give marks where they differ, never an error.
//
//   const TPairMarks marks = PairMarks(*detail, byTokens, sourceLines, 4, 12, destLines, 4, 12);
//
// Many pairs of the same files: lex each file once.
//
//   const TLexedLines source(sourceLines), dest(destLines);
//   const TPairMarks marks = PairMarks(*detail, byTokens, source, 4, 12, dest, 4, 12);
#pragma once

#include "engine/Dupelist.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tw::reports {

// Bytes Start..Start + Length - 1 of line Line (1-based) of a file, as written.
struct TTokenMark {
    int Line = 0;
    int Start = 0;
    int Length = 0;
    bool operator==(const TTokenMark&) const = default;
};

struct TSideMarks {
    std::vector<TTokenMark> Tokens; // in line order, left to right
    std::vector<int> GapLines;      // in order
};

struct TPairMarks {
    TSideMarks Source;
    TSideMarks Dest;
};

// The Pascal tokens of a file's lines, lexed from its first line on (so that a comment
// begun before a pair is known), up to line Last (all lines by default).
class TLexedLines {
public:
    struct TLexed {
        int Start = 0;
        int Length = 0;
        std::uint32_t Hash = 0;
    };

    TLexedLines() = default;
    explicit TLexedLines(const std::vector<std::string>& lines, int last = -1);

    int Count() const { return static_cast<int>(lines_.size()); }
    // The tokens of line Number (1-based, at most Count()).
    const std::vector<TLexed>& Tokens(int number) const { return lines_[static_cast<std::size_t>(number - 1)]; }

private:
    std::vector<std::vector<TLexed>> lines_;
};

// The marks of a pair. Lines: the file's lines from its first on, up to at least Last.
// Tokens differ only in a search by tokens, and never in an exact pair: otherwise only
// the gaps are marked, and the lines are not looked at.
TPairMarks PairMarks(const TPairDetail& detail, bool byTokens, const std::vector<std::string>& sourceLines,
                     int sourceFirst, int sourceLast, const std::vector<std::string>& destLines, int destFirst,
                     int destLast);
TPairMarks PairMarks(const TPairDetail& detail, bool byTokens, const TLexedLines& source, int sourceFirst,
                     int sourceLast, const TLexedLines& dest, int destFirst, int destLast);

// Whether PairMarks looks at the lines of such a pair: to mark differing tokens.
inline bool MarksTokens(const TPairDetail& detail, bool byTokens)
{
    return byTokens && detail.Kind != TPairKind::Exact;
}

} // namespace tw::reports
