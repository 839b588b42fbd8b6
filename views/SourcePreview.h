// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The preview pane "pnlMemo" below the result grid: a title bar with the
// file name (lblMemoFileName) and the read-only pane "memoresult" showing
// one line range of that file, each line numbered with its number in the
// file.
//
//   preview->ShowPreview(fileName, firstLine, lastLine);  // throws tw::TFileError
//   preview->ClearPreview();                             // at the start of a run
//
// The source side of a pair found by a search for edited copies shows where it differs
// from the destination side (ShowPairPreview, PairMarks.h).

#include "engine/Dupelist.h"

#include <QByteArray>
#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QsciScintilla;

class TSourcePreview : public QWidget {
    Q_OBJECT

public:
    explicit TSourcePreview(QWidget* parent = nullptr);

    // Shows lines firstLine..lastLine (1-based, inclusive) of the file named by
    // the bytes `fileName`; lines past its end are left out, very long lines
    // are shown cut (see SourceText.h). The label shows the file name first,
    // then the pane is emptied, so when the file cannot be read the error
    // leaves with the new name shown and the pane empty. The caret stands at
    // the start of the first line; line numbers show when at least one line does.
    void ShowPreview(const QByteArray& fileName, int firstLine, int lastLine);
    // Shows the source side of a pair as ShowPreview does, and marks in it the tokens
    // that differ from the destination side and the lines between its runs, as Detail
    // tells them; ByTokens: whether the search compared tokens. The destination file is
    // read after the source lines are shown: when it cannot be read, the error leaves
    // with them shown unmarked.
    void ShowPairPreview(const QByteArray& sourceFile, int sourceFirst, int sourceLast, const QByteArray& destFile,
                         int destFirst, int destLast, const tw::TPairDetail& detail, bool byTokens);
    // Empties the pane (text and undo history) and hides the line numbers;
    // the label keeps its text.
    void ClearPreview();
    // Empties the pane and its file name too: nothing of an earlier search stays shown.
    void ClearAll();

    QString PreviewText() const;
    QString FileNameText() const;
    bool LineNumbersVisible() const;
    // The number shown beside pane line `line` (0-based).
    QString LineNumberText(int line) const;

    QsciScintilla* Editor() const { return m_memo; }
    QLabel* FileNameLabel() const { return m_fileName; }

private:
    void ClearPane();
    // Shows the file's name and empties the pane.
    void BeginPreview(const QByteArray& fileName);
    // Lines[From].. as lines FirstLine.. of the file, with their numbers.
    void ShowLines(const std::vector<std::string>& lines, std::size_t from, int firstLine);

    QWidget* m_title;
    QLabel* m_fileName;
    QsciScintilla* m_memo;
};
