#pragma once
// The preview pane "pnlMemo" below the result grid: a title bar with the
// file name (lblMemoFileName) and the read-only pane "memoresult" showing
// one line range of that file, each line numbered with its number in the
// file.
//
//   preview->ShowPreview(fileName, firstLine, lastLine);  // throws tw::TFileError
//   preview->ClearPreview();                             // at the start of a run

#include <QByteArray>
#include <QWidget>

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

    QWidget* m_title;
    QLabel* m_fileName;
    QsciScintilla* m_memo;
};
