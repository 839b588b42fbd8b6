// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/PairMarks.h"

#include "engine/PascalLexer.h"

#include <algorithm>
#include <iterator>
#include <set>

namespace tw::reports {

namespace {

using TLexed = TLexedLines::TLexed;

// A matched line of one side: its number and its tokens.
struct TCodeLine {
    int Line = 0;
    std::span<const TLexed> Tokens;
};

// Every line number inside the pair's gaps on one side: a gap from 3 to 5 adds 3, 4 and 5. A gap
// whose first line is 0 or less adds nothing.
std::set<int> GapSet(const TPairDetail& detail, bool source)
{
    std::set<int> lines;
    for (const TPairGap& gap : detail.Gaps) {
        const int first = source ? gap.SourceFirst : gap.DestFirst;
        const int last = source ? gap.SourceLast : gap.DestLast;
        for (int line = std::max(first, 1); first > 0 && line <= last; ++line)
            lines.insert(line);
    }
    return lines;
}

// The lines First..Last outside the gaps that hold tokens.
std::vector<TCodeLine> CodeLines(const TLexedLines& lines, int first, int last, const std::set<int>& gaps)
{
    std::vector<TCodeLine> code;
    // Keeps only lines that have tokens and lie outside the gaps, so that the k-th kept line of
    // one side can be set against the k-th of the other.
    lines.ForEachLine(first, last, [&](int number, std::span<const TLexed> tokens) {
        if (!tokens.empty() && !gaps.contains(number))
            code.push_back({number, tokens});
    });
    return code;
}

// Adds a mark for each token in [from, to) of the line; it adds nothing when from is not below to.
void Mark(std::vector<TTokenMark>& marks, const TCodeLine& line, std::size_t from, std::size_t to)
{
    for (std::size_t k = from; k < to; ++k)
        marks.push_back({line.Line, line.Tokens[k].Start, line.Tokens[k].Length});
}

// Equal counts compare token by token; otherwise what lies between the equal start and
// the equal end differs.
void CompareLines(const TCodeLine& a, const TCodeLine& b, TPairMarks& marks)
{
    const std::span<const TLexed> at = a.Tokens;
    const std::span<const TLexed> bt = b.Tokens;
    const std::size_t na = at.size();
    const std::size_t nb = bt.size();
    if (na == nb) {
        for (std::size_t k = 0; k < na; ++k)
            if (at[k].Hash != bt[k].Hash) {
                Mark(marks.Source.Tokens, a, k, k + 1);
                Mark(marks.Dest.Tokens, b, k, k + 1);
            }
        return;
    }
    // Trims the equal head and tail and marks what lies between. For [x = 1 ;] against [x = y + 1
    // ;], head is 2 and tail is 2, so the source gets no marks and the destination gets y and +.
    // The check head + tail < shorter keeps the two from overlapping.
    const std::size_t shorter = std::min(na, nb);
    std::size_t head = 0;
    while (head < shorter && at[head].Hash == bt[head].Hash)
        ++head;
    std::size_t tail = 0;
    while (head + tail < shorter && at[na - 1 - tail].Hash == bt[nb - 1 - tail].Hash)
        ++tail;
    Mark(marks.Source.Tokens, a, head, na - tail);
    Mark(marks.Dest.Tokens, b, head, nb - tail);
}

} // namespace

// Lexes the first Last lines, or all of them when Last is negative, and numbers them from 1. Token
// starts are offsets into their own line. Each line records End, the running token count, so that
// all tokens share one flat vector.
TLexedLines::TLexedLines(const std::vector<std::string>& lines, int last)
{
    const std::size_t end = last < 0 ? lines.size() : std::min(lines.size(), static_cast<std::size_t>(last));
    lines_.reserve(end);
    TPascalLexer lexer;
    for (std::size_t k = 0; k < end; ++k) {
        const std::string& text = lines[k];
        lexer.Line(text, [&](const TToken& token) {
            tokens_.push_back({static_cast<int>(token.Text.data() - text.data()), static_cast<int>(token.Text.size()),
                               token.Hash});
        });
        lines_.push_back({static_cast<int>(k + 1), static_cast<std::uint32_t>(tokens_.size())});
    }
}

// Numbers must be added in ascending order, because Tokens looks them up by binary search.
void TLexedLines::Add(int number, const std::vector<TLexed>& tokens)
{
    tokens_.insert(tokens_.end(), tokens.begin(), tokens.end());
    lines_.push_back({number, static_cast<std::uint32_t>(tokens_.size())});
}

std::span<const TLexedLines::TLexed> TLexedLines::Tokens(int number) const
{
    const auto at = std::lower_bound(lines_.begin(), lines_.end(), number,
                                     [](const TLine& line, int n) { return line.Number < n; });
    if (at == lines_.end() || at->Number != number)
        return {};
    // A line's tokens run from the previous line's End to its own End. A number that is not
    // present yields an empty span.
    const std::uint32_t begin = at == lines_.begin() ? 0 : std::prev(at)->End;
    return std::span<const TLexed>(tokens_.data() + begin, at->End - begin);
}

TPairMarks PairMarks(const TPairDetail& detail, bool byTokens, const TLexedLines& sourceLines, int sourceFirst,
                     int sourceLast, const TLexedLines& destLines, int destFirst, int destLast)
{
    TPairMarks marks;
    const std::set<int> sourceGaps = GapSet(detail, true);
    const std::set<int> destGaps = GapSet(detail, false);
    // Gap lines are reported only within the shown range, whether or not tokens are marked.
    for (int line : sourceGaps)
        if (line >= sourceFirst && line <= sourceLast)
            marks.Source.GapLines.push_back(line);
    for (int line : destGaps)
        if (line >= destFirst && line <= destLast)
            marks.Dest.GapLines.push_back(line);
    // Lines compared as the line search compares them are equal wherever they matched.
    if (!MarksTokens(detail, byTokens))
        return marks;
    const std::vector<TCodeLine> source = CodeLines(sourceLines, sourceFirst, sourceLast, sourceGaps);
    const std::vector<TCodeLine> dest = CodeLines(destLines, destFirst, destLast, destGaps);
    // Lines are paired by position among the kept lines; the extra lines of the longer side get no
    // marks.
    for (std::size_t k = 0; k < source.size() && k < dest.size(); ++k)
        CompareLines(source[k], dest[k], marks);
    return marks;
}

TPairMarks PairMarks(const TPairDetail& detail, bool byTokens, const std::vector<std::string>& sourceLines,
                     int sourceFirst, int sourceLast, const std::vector<std::string>& destLines, int destFirst,
                     int destLast)
{
    // Lexing is skipped when no tokens are marked, since only the gap lines are needed then.
    // Otherwise each side is lexed only up to its last shown line.
    if (!MarksTokens(detail, byTokens))
        return PairMarks(detail, byTokens, TLexedLines(), sourceFirst, sourceLast, TLexedLines(), destFirst, destLast);
    return PairMarks(detail, byTokens, TLexedLines(sourceLines, sourceLast), sourceFirst, sourceLast,
                     TLexedLines(destLines, destLast), destFirst, destLast);
}

} // namespace tw::reports
