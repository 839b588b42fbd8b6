// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/EditorStyle.h"

#include <Qsci/qsciscintilla.h>

#include <QFontDatabase>
#include <QFontMetrics>

#include <algorithm>

namespace {

QFont FixedFont(int pixelSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setFamilies({QStringLiteral("Courier New"), font.family()});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // The editor takes point sizes; the pixel heights are those of a 96 dpi screen.
    font.setPointSizeF(pixelSize * 72.0 / 96.0);
    return font;
}

} // namespace

QColor CaretLineColor()
{
    return QColor(215, 228, 242);
}

QFont EditorFont()
{
    return FixedFont(13);
}

QFont GutterFont()
{
    return FixedFont(11);
}

void SetupReadOnlyEditor(QsciScintilla* editor)
{
    editor->setReadOnly(true);
    editor->setUtf8(true);
    editor->setEolMode(QsciScintilla::EolUnix);
    editor->setWrapMode(QsciScintilla::WrapNone);
    editor->setFolding(QsciScintilla::NoFoldStyle);
    editor->setFont(EditorFont());
    editor->setMarginsFont(GutterFont());
    editor->setMarginsBackgroundColor(editor->palette().color(QPalette::Base));
    editor->setMarginWidth(1, 0);
    editor->setMarginWidth(2, 0);
    editor->setCaretLineVisible(true);
    editor->setCaretLineBackgroundColor(CaretLineColor());
    // A frame, not a filled line: the caret on a duplicated line leaves its mark seen.
    editor->setCaretLineFrameWidth(1);
    editor->SendScintilla(QsciScintilla::SCI_SETCARETLINEVISIBLEALWAYS, 1L);
}

int GutterWidth(int highestNumber)
{
    const QFontMetrics metrics(GutterFont());
    const int needed = metrics.horizontalAdvance(QString::number(highestNumber)) + metrics.horizontalAdvance(u'0') * 2;
    return std::max(48, needed);
}
