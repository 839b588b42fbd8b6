// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The comparison window "frmEdit": the whole source file and the whole
// destination file of a duplicate pair side by side, read-only, with Pascal
// syntax colours and the duplicated lines on a pale yellow background.
//
//   auto* window = new TfrmEdit(mainWindow, layout, source, dest,
//                               sourceFirst, destFirst, sourceLast, destLast);
//   window->show();
//   window->GotoDupeStart();
//
// The window is modeless, belongs to the main window (it closes and goes
// with it) and deletes itself when closed. Its geometry lives in the main
// window's layout store: restored from "frmEdit" (and "frmEdit.pnlSource")
// when it opens, stored under "frmEdit" when it closes. Windows open at the
// same time are named "frmEdit", "frmEdit_1", "frmEdit_2", ... (the lowest
// free name); one named otherwise stores its own size but not the width of
// its source panel, which is looked up under its own name.
//
// Moving the caret in the source editor while it has the focus moves the
// destination caret to the corresponding line. The two editors scroll
// together, aligned at their first duplicated lines, while "Gemeinsam
// blättern" in the source header is ticked (the default); untick it to
// scroll them apart. Esc (without Shift, Ctrl or
// Alt) closes the window; a click on the source header goes back to the
// start of the duplicated lines. "Im Editor öffnen" (Ctrl+E, and in each
// editor's popup menu) asks for the file of the focused editor at the
// first duplicated line (OpenInEditorRequested).
//
// A pair found by a search for edited copies comes with what the search told of it: the
// tokens that differ between its sides are boxed in a colour of their own, the lines
// between its runs have a background of their own (PairMarks.h), and a line above the
// panes names its renamed identifiers.

#include "views/HeaderLabel.h"

#include "engine/Dupelist.h"

#include <QByteArray>
#include <QWidget>

#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QSplitter;
class QsciLexerPascal;
class QsciScintilla;
class TLayout;

class TfrmEdit : public QWidget {
    Q_OBJECT

public:
    static constexpr int DesignWidth = 714;
    static constexpr int DesignHeight = 420;
    static constexpr int DesignSourceWidth = 338;
    // Marker that paints the background of a duplicated line.
    static constexpr int DupeMarker = 1;
    // Indicator that draws the text of duplicated lines in the plain text
    // colour instead of the syntax colours.
    static constexpr int DupeIndicator = 8;

    // The files are named by their bytes as the file system holds them; the
    // headers show their text. Very long lines are shown cut (see SourceText.h).
    // Detail is what a search for edited copies told of the pair (null otherwise), ByTokens
    // whether it compared tokens. Throws tw::TFileError when a file cannot be read; no
    // window is left.
    TfrmEdit(QWidget* mainWindow, TLayout& layout, const QByteArray& sourceFileName,
             const QByteArray& destFileName, int sourceFirstLine, int destFirstLine, int sourceLastLine,
             int destLastLine, std::shared_ptr<const tw::TPairDetail> detail = nullptr, bool byTokens = false);

    // Puts each editor on its first duplicated line, centred if it was out of view.
    void GotoDupeStart();

    // Caret to the start of line `line` (1-based, clamped to the editor's
    // lines), nothing selected; the view scrolls only when the line is out
    // of view, and then so that it stands about in the middle.
    static void GotoLineAndCenter(QsciScintilla* editor, int line);

    // The popup menu of `editor` (one of the two): its standard commands and
    // "Im Editor öffnen". The caller owns it.
    QMenu* EditorMenu(QsciScintilla* editor);
    QAction* OpenInEditorAction() const { return m_meOpenInEditor; }

    QsciScintilla* SourceEditor() const { return m_seSource; }
    QsciScintilla* DestEditor() const { return m_seDest; }
    THeaderLabel* SourceLabel() const { return m_lblSource; }
    THeaderLabel* DestLabel() const { return m_lblDest; }
    QWidget* SourceHeader() const { return m_pnlSourceTop; }
    QCheckBox* ScrollTogetherBox() const { return m_chkScrollTogether; }
    // Names the renamed identifiers of the pair; hidden without any.
    QLabel* RenamingLabel() const { return m_lblRenaming; }
    QWidget* SourcePanel() const { return m_pnlSource; }
    QSplitter* Splitter() const { return m_splitter; }
    // The width the source panel is given (it follows the window's width).
    int SourcePanelWidth() const { return m_sourceWidth; }
    double SourceWidthRatio() const { return m_sourceWidthRatio; }

signals:
    // The file name as the file system holds it.
    void OpenInEditorRequested(const QByteArray& fileName, int line);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildForm();
    QsciScintilla* NewEditor(const char* name, QWidget* parent);
    QString FreeName(const QWidget* mainWindow) const;
    void LoadEditor(QsciScintilla* editor, const QString& text, int firstLine, int lastLine);
    void ApplySourceWidth();
    void Splitter1Moved();
    void seSourceStatusChange(int line);
    // Scrolls the other editor to the line that matches the first visible line of From.
    void ScrollOtherWith(QsciScintilla* from);
    void meOpenInEditorClick();
    void ShowRenaming();

    TLayout& m_layout;
    std::shared_ptr<const tw::TPairDetail> m_detail;
    QByteArray m_sourceFileName;
    QByteArray m_destFileName;
    int FSourceFirstLine;
    int FDestFirstLine;
    int FSourceLastLine;
    int FDestLastLine;
    double m_sourceWidthRatio = 0.0;
    int m_sourceWidth = DesignSourceWidth;
    int m_sourceCaretLine = 0;
    bool m_closed = false;

    QSplitter* m_splitter = nullptr;
    QWidget* m_pnlSource = nullptr;
    QWidget* m_pnlSourceTop = nullptr;
    THeaderLabel* m_lblSource = nullptr;
    QsciScintilla* m_seSource = nullptr;
    QWidget* m_pnlDest = nullptr;
    QWidget* m_pnlDestTop = nullptr;
    THeaderLabel* m_lblDest = nullptr;
    QsciScintilla* m_seDest = nullptr;
    QAction* m_meOpenInEditor = nullptr;
    QCheckBox* m_chkScrollTogether = nullptr;
    QLabel* m_lblRenaming = nullptr;
    bool m_scrolling = false; // one editor follows the other; it does not lead back
};
