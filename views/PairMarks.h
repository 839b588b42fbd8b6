// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shows where the two sides of an edited copy differ in the source panes: the marks
// (reports/PairMarks.h) as a box around each token that differs and a background of
// their own for the gap lines.
//
//   const TPairMarks marks = PairMarks(*detail, byTokens, sourceLines, 4, 12, destLines, 4, 12);
//   ShowSideMarks(editor, marks.Source, sourceLines, 1);

#include "reports/PairMarks.h"

#include <QColor>

#include <string>
#include <vector>

class QsciScintilla;

using tw::reports::PairMarks;
using tw::reports::TPairMarks;
using tw::reports::TSideMarks;
using tw::reports::TTokenMark;

// Tokens that differ between the sides: a box of their own colour.
inline const QColor ChangedTokenColor(255, 150, 40);
// Lines between the runs of a similar pair: a background of their own.
inline const QColor GapLineColor(255, 214, 214);
// The numbers an editor's marks take, beside those of the duplicated lines.
inline constexpr int GapMarker = 2;
inline constexpr int ChangedTokenIndicator = 9;

// Defines the gap marker and the token indicator of an editor.
void SetupPairMarks(QsciScintilla* editor);
// Shows one side's marks in an editor whose line 0 shows line FirstLine of the file;
// Lines are the file's lines as PairMarks had them. A gap line loses the marker of a
// duplicated line (DupeMarker, when given) for the gap marker. Marks beyond the editor's
// lines or beyond the part shown of a cut line are left out.
void ShowSideMarks(QsciScintilla* editor, const TSideMarks& marks, const std::vector<std::string>& lines,
                   int firstLine, int dupeMarker = -1);
