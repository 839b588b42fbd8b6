// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The look shared by the program's read-only source panes.

#include <QColor>
#include <QFont>

class QsciScintilla;

// Pale yellow background of duplicated lines.
inline const QColor DupeLineColor(255, 255, 210);
// Comments, numbers and strings.
inline const QColor PascalLiteralColor(0, 0, 128);
// Compiler directives {$...}.
inline const QColor PascalDirectiveColor(0, 128, 0);

// Background of the line with the caret: a pale caption blue.
QColor CaretLineColor();
// "Courier New" (or the system's fixed-pitch font), 13 pixels high at 96 dpi.
QFont EditorFont();
// The same family, 11 pixels high at 96 dpi, for line numbers.
QFont GutterFont();

// Read-only, fixed-pitch font, caret line coloured also without focus,
// no folding, no wrapping, line breaks "\n".
void SetupReadOnlyEditor(QsciScintilla* editor);

// Width of the line-number margin for numbers up to `highestNumber`:
// at least 48 pixels, as wide as the widest number needs.
int GutterWidth(int highestNumber);
