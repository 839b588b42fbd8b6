// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a source pane marks of an edited copy, read back from the editor.

#include "views/PairMarks.h"

#include <Qsci/qsciscintilla.h>

#include <QList>
#include <QStringList>

// The editor lines (0-based) that hold Marker.
inline QList<int> MarkedLines(const QsciScintilla* editor, int marker)
{
    QList<int> lines;
    for (int line = editor->markerFindNext(0, 1u << marker); line >= 0;
         line = editor->markerFindNext(line + 1, 1u << marker))
        lines.append(line);
    return lines;
}

// The texts the changed-token indicator covers, one per stretch, in order; with its line
// (0-based) in front: "5:Total".
inline QStringList ChangedTokens(QsciScintilla* editor)
{
    QStringList texts;
    const long length = editor->SendScintilla(QsciScintilla::SCI_GETLENGTH);
    long position = 0;
    while (position < length) {
        const long value = editor->SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT,
                                                 static_cast<unsigned long>(ChangedTokenIndicator), position);
        const long end = editor->SendScintilla(QsciScintilla::SCI_INDICATOREND,
                                               static_cast<unsigned long>(ChangedTokenIndicator), position);
        if (end <= position)
            break;
        if (value != 0) {
            const long line = editor->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
            texts.append(QString::number(line) + QLatin1Char(':')
                         + QString::fromUtf8(editor->bytes(static_cast<int>(position), static_cast<int>(end))).remove(QChar(0)));
        }
        position = end;
    }
    return texts;
}
