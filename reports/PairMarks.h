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

#include <algorithm>
#include <cstdint>
#include <span>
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

// The Pascal tokens of some or all lines of a file, each with where it stands in its line
// and its hash as the search compares it.
class TLexedLines {
public:
    struct TLexed {
        int Start = 0;
        int Length = 0;
        std::uint32_t Hash = 0;
    };

    TLexedLines() = default;
    // Every line up to Last (all lines by default), lexed from the first on so that a
    // comment begun above a pair is known; Start and Length count bytes.
    explicit TLexedLines(const std::vector<std::string>& lines, int last = -1);

    // Adds the tokens of line Number, after those of the lines added before it: for a
    // caller that lexes the lines itself, and holds only those it needs.
    void Add(int number, const std::vector<TLexed>& tokens);
    // The tokens of line Number (1-based); none for a line not held.
    std::span<const TLexed> Tokens(int number) const;
    // Calls Fn(number, tokens) for the lines held from First to Last, in order.
    template <class Fn>
    void ForEachLine(int first, int last, Fn&& fn) const
    {
        auto at = std::lower_bound(lines_.begin(), lines_.end(), first,
                                   [](const TLine& line, int number) { return line.Number < number; });
        for (; at != lines_.end() && at->Number <= last; ++at) {
            const std::uint32_t begin = at == lines_.begin() ? 0 : (at - 1)->End;
            fn(at->Number, std::span<const TLexed>(tokens_.data() + begin, at->End - begin));
        }
    }

private:
    struct TLine {
        int Number = 0;
        std::uint32_t End = 0; // its tokens end here in tokens_
    };
    std::vector<TLexed> tokens_;
    std::vector<TLine> lines_; // in increasing order
};

// The marks of a pair. Lines: the file's lines from its first on, up to at least Last;
// lexed, at least the pair's lines. Tokens differ only in a search by tokens, and never in
// an exact pair: otherwise only the gaps are marked, and the lines are not looked at.
// A token mark of lexed lines has their Start and Length.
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
