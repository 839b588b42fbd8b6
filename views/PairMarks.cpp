// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/PairMarks.h"

#include "views/SourceText.h"

#include <Qsci/qsciscintilla.h>

void SetupPairMarks(QsciScintilla* editor)
{
    // A Background marker paints the whole editor line in GapLineColor.
    editor->markerDefine(QsciScintilla::Background, GapMarker);
    editor->setMarkerBackgroundColor(GapLineColor, GapMarker);
    editor->indicatorDefine(QsciScintilla::StraightBoxIndicator, ChangedTokenIndicator);
    // A box filled half through, over the text, so that its letters still read.
    QColor fill = ChangedTokenColor;
    // An alpha of 110 out of 255 lets the text show through the box's fill, while the outline
    // below stays opaque.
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
        // The duplicated line's marker is removed first, so that only the gap background shows on
        // that line.
        if (dupeMarker >= 0)
            editor->markerDelete(shown, dupeMarker);
        editor->markerAdd(shown, GapMarker);
    }
    // Sets which indicator the SCI_INDICATORFILLRANGE calls below fill.
    editor->SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(ChangedTokenIndicator));
    for (const TTokenMark& mark : marks.Tokens) {
        const int shown = mark.Line - firstLine;
        // mark.Line is 1-based, both in the file and as an index into lines, so it must lie within
        // 1..lines.size().
        if (shown < 0 || shown >= editorLines || mark.Line < 1 || mark.Line > static_cast<int>(lines.size()))
            continue;
        const std::string& text = lines[static_cast<std::size_t>(mark.Line - 1)];
        // Offsets in the file line are turned into offsets in the text shown; a negative result
        // means that offset is not shown.
        const qsizetype start = ShownOffset(text, static_cast<std::size_t>(mark.Start));
        if (start < 0)
            continue;
        // A token cut at the end of what is shown is marked as far as it shows.
        qsizetype end = ShownOffset(text, static_cast<std::size_t>(mark.Start + mark.Length));
        // The end is pulled back one character at a time until it falls in the shown text, e.g.
        // Start 10, Length 5 tries offsets 15, 14, 13 and so on.
        for (int length = mark.Length - 1; end < 0 && length >= 0; --length)
            end = ShownOffset(text, static_cast<std::size_t>(mark.Start + length));
        // An empty or reversed range would mark nothing.
        if (end <= start)
            continue;
        // The editor position is the line's start position plus the shown offset; the fill covers
        // end - start positions from there.
        const long lineStart = editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(shown));
        editor->SendScintilla(QsciScintilla::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(lineStart + start),
                              static_cast<long>(end - start));
    }
}
