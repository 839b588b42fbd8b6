// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the two sides of an edited copy differ, for the source panes to show: the tokens
// that differ within its matched lines (renamed identifiers, changed literals) and the
// lines between its runs (the gaps of a similar pair).
//
// The matched lines of the two sides pair up in order: every line of a side that holds a
// Pascal token and lies in no gap is matched, and the search matched them one to one.
// Paired lines are compared token by token, equal as the search compares them (letter
// case left out). Sides that do not pair up as they should (a file changed since the
// search) give marks where they differ, never an error.
//
//   const TPairMarks marks = PairMarks(*detail, byTokens, sourceLines, 4, 12, destLines, 4, 12);
//   ShowSideMarks(editor, marks.Source, sourceLines, 1);

#include "engine/Dupelist.h"

#include <QColor>

#include <string>
#include <vector>

class QsciScintilla;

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

// The marks of a pair. Lines: the file's lines from its first on (the lexer reads them
// from there, so that a comment begun before the pair is known), up to at least Last.
// Tokens differ only in a search by tokens, and never in an exact pair: otherwise only
// the gaps are marked.
TPairMarks PairMarks(const tw::TPairDetail& detail, bool byTokens, const std::vector<std::string>& sourceLines,
                     int sourceFirst, int sourceLast, const std::vector<std::string>& destLines, int destFirst,
                     int destLast);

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
