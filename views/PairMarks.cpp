// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/PairMarks.h"

#include "engine/PascalLexer.h"
#include "views/SourceText.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <cstdint>
#include <set>

namespace {

struct TLexed {
    int Start = 0;
    int Length = 0;
    std::uint32_t Hash = 0;
};

// A matched line of one side: its number and its tokens.
struct TCodeLine {
    int Line = 0;
    std::vector<TLexed> Tokens;
};

std::set<int> GapSet(const tw::TPairDetail& detail, bool source)
{
    std::set<int> lines;
    for (const tw::TPairGap& gap : detail.Gaps) {
        const int first = source ? gap.SourceFirst : gap.DestFirst;
        const int last = source ? gap.SourceLast : gap.DestLast;
        for (int line = std::max(first, 1); first > 0 && line <= last; ++line)
            lines.insert(line);
    }
    return lines;
}

// The lines First..Last outside the gaps that hold tokens, lexed from the file's start.
std::vector<TCodeLine> CodeLines(const std::vector<std::string>& lines, int first, int last, const std::set<int>& gaps)
{
    std::vector<TCodeLine> code;
    tw::TPascalLexer lexer;
    const int end = std::min(last, static_cast<int>(lines.size()));
    for (int number = 1; number <= end; ++number) {
        const std::string& text = lines[static_cast<std::size_t>(number - 1)];
        TCodeLine line{number, {}};
        lexer.Line(text, [&](const tw::TToken& token) {
            line.Tokens.push_back({static_cast<int>(token.Text.data() - text.data()), static_cast<int>(token.Text.size()),
                                   token.Hash});
        });
        if (number >= first && !line.Tokens.empty() && !gaps.contains(number))
            code.push_back(std::move(line));
    }
    return code;
}

void Mark(std::vector<TTokenMark>& marks, const TCodeLine& line, std::size_t from, std::size_t to)
{
    for (std::size_t k = from; k < to; ++k)
        marks.push_back({line.Line, line.Tokens[k].Start, line.Tokens[k].Length});
}

// Equal counts compare token by token; otherwise what lies between the equal start and
// the equal end differs.
void CompareLines(const TCodeLine& a, const TCodeLine& b, TPairMarks& marks)
{
    const std::size_t na = a.Tokens.size();
    const std::size_t nb = b.Tokens.size();
    if (na == nb) {
        for (std::size_t k = 0; k < na; ++k)
            if (a.Tokens[k].Hash != b.Tokens[k].Hash) {
                Mark(marks.Source.Tokens, a, k, k + 1);
                Mark(marks.Dest.Tokens, b, k, k + 1);
            }
        return;
    }
    const std::size_t shorter = std::min(na, nb);
    std::size_t head = 0;
    while (head < shorter && a.Tokens[head].Hash == b.Tokens[head].Hash)
        ++head;
    std::size_t tail = 0;
    while (head + tail < shorter && a.Tokens[na - 1 - tail].Hash == b.Tokens[nb - 1 - tail].Hash)
        ++tail;
    Mark(marks.Source.Tokens, a, head, na - tail);
    Mark(marks.Dest.Tokens, b, head, nb - tail);
}

} // namespace

TPairMarks PairMarks(const tw::TPairDetail& detail, bool byTokens, const std::vector<std::string>& sourceLines,
                     int sourceFirst, int sourceLast, const std::vector<std::string>& destLines, int destFirst,
                     int destLast)
{
    TPairMarks marks;
    const std::set<int> sourceGaps = GapSet(detail, true);
    const std::set<int> destGaps = GapSet(detail, false);
    for (int line : sourceGaps)
        if (line >= sourceFirst && line <= sourceLast)
            marks.Source.GapLines.push_back(line);
    for (int line : destGaps)
        if (line >= destFirst && line <= destLast)
            marks.Dest.GapLines.push_back(line);
    // Lines compared as the line search compares them are equal wherever they matched.
    if (!byTokens || detail.Kind == tw::TPairKind::Exact)
        return marks;
    const std::vector<TCodeLine> source = CodeLines(sourceLines, sourceFirst, sourceLast, sourceGaps);
    const std::vector<TCodeLine> dest = CodeLines(destLines, destFirst, destLast, destGaps);
    for (std::size_t k = 0; k < source.size() && k < dest.size(); ++k)
        CompareLines(source[k], dest[k], marks);
    return marks;
}

void SetupPairMarks(QsciScintilla* editor)
{
    editor->markerDefine(QsciScintilla::Background, GapMarker);
    editor->setMarkerBackgroundColor(GapLineColor, GapMarker);
    editor->indicatorDefine(QsciScintilla::StraightBoxIndicator, ChangedTokenIndicator);
    // A box filled half through, over the text, so that its letters still read.
    QColor fill = ChangedTokenColor;
    fill.setAlpha(110);
    editor->setIndicatorForegroundColor(fill, ChangedTokenIndicator);
    QColor outline = ChangedTokenColor;
    outline.setAlpha(255);
    editor->setIndicatorOutlineColor(outline, ChangedTokenIndicator);
    editor->setIndicatorDrawUnder(false, ChangedTokenIndicator);
}

void ShowSideMarks(QsciScintilla* editor, const TSideMarks& marks, const std::vector<std::string>& lines,
                   int firstLine, int dupeMarker)
{
    const int editorLines = editor->lines();
    for (int line : marks.GapLines) {
        const int shown = line - firstLine;
        if (shown < 0 || shown >= editorLines)
            continue;
        if (dupeMarker >= 0)
            editor->markerDelete(shown, dupeMarker);
        editor->markerAdd(shown, GapMarker);
    }
    editor->SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(ChangedTokenIndicator));
    for (const TTokenMark& mark : marks.Tokens) {
        const int shown = mark.Line - firstLine;
        if (shown < 0 || shown >= editorLines || mark.Line < 1 || mark.Line > static_cast<int>(lines.size()))
            continue;
        const std::string& text = lines[static_cast<std::size_t>(mark.Line - 1)];
        const qsizetype start = ShownOffset(text, static_cast<std::size_t>(mark.Start));
        if (start < 0)
            continue;
        // A token cut at the end of what is shown is marked as far as it shows.
        qsizetype end = ShownOffset(text, static_cast<std::size_t>(mark.Start + mark.Length));
        for (int length = mark.Length - 1; end < 0 && length >= 0; --length)
            end = ShownOffset(text, static_cast<std::size_t>(mark.Start + length));
        if (end <= start)
            continue;
        const long lineStart = editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(shown));
        editor->SendScintilla(QsciScintilla::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(lineStart + start),
                              static_cast<long>(end - start));
    }
}
