// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison window: marked lines, caret following, header click, keys,
// names and the geometry kept in the layout store.

#include "tests/views/EditedCopyFiles.h"
#include "tests/views/EditorMarks.h"
#include "tests/views/ViewsTestFiles.h"
#include "engine/TextFile.h"
#include "settings/LayoutClass.h"
#include "texts/Localizer.h"
#include "views/Edit.h"
#include "views/SourceText.h"
#include "views/EditorStyle.h"

#include <Qsci/qscilexerpascal.h>
#include <Qsci/qsciscintilla.h>

#include <QLabel>
#include <QPointer>
#include <QSplitter>
#include <QCheckBox>
#include <QScrollBar>
#include <QTest>

#include <limits>
#include <memory>

namespace {

// The editor's caret line as a 1-based number, which is how the tests count lines.
int CaretLine(const QsciScintilla* editor)
{
    int line = -1, index = -1;
    editor->getCursorPosition(&line, &index);
    return line + 1;
}

bool LineVisible(const QsciScintilla* editor, int line)
{
    const int first = editor->firstVisibleLine();
    const long count = editor->SendScintilla(QsciScintilla::SCI_LINESONSCREEN);
    return line - 1 >= first && line - 1 < first + count;
}

// markersAtLine returns a bit mask of marker numbers; only the DupeMarker bit is tested.
bool HasMarker(const QsciScintilla* editor, int line)
{
    return editor->markersAtLine(line - 1) & (1u << TfrmEdit::DupeMarker);
}

// Reads the DupeIndicator only at the first character of the 1-based line.
bool HasPlainTextIndicator(const QsciScintilla* editor, int line)
{
    const long position = editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line - 1));
    return editor->SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, static_cast<unsigned long>(TfrmEdit::DupeIndicator),
                                 position) != 0;
}

// The editor reports caret moves when it updates its display.
void Flush(QsciScintilla* editor)
{
    // repaint() paints at once instead of scheduling a paint, so the caret-follow reaction has
    // happened before the next assertion runs.
    editor->viewport()->repaint();
}

int StyleAtLine(QsciScintilla* editor, int line)
{
    // Scintilla styles text only when it needs to. Colourising from 0 to -1 styles the whole
    // document now, so the style read is the lexer's even for a window never shown.
    editor->SendScintilla(QsciScintilla::SCI_COLOURISE, 0UL, -1L);
    const long position = editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line - 1));
    return static_cast<int>(editor->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, static_cast<unsigned long>(position)));
}

} // namespace

class TestEdit : public QObject {
    Q_OBJECT

private:
    // Holds the two Pascal files written once for all tests.
    QTemporaryDir m_dir;
    QString m_source; // 50 lines; line 21 a comment, line 22 a directive
    QString m_dest;   // 130 lines
    // The parent of every window a test opens. It is recreated in init and destroyed in cleanup,
    // which takes the test's windows with it.
    std::unique_ptr<QWidget> m_main;
    // The layout store shared by every window; closing a window writes its geometry here.
    TLayout m_layout;

    TfrmEdit* Open(int sourceFirst = 10, int destFirst = 110, int sourceLast = 20, int destLast = 120)
    {
        return new TfrmEdit(m_main.get(), m_layout, FileBytes(m_source), FileBytes(m_dest), sourceFirst, destFirst,
                            sourceLast, destLast);
    }

    // Shown, active, with the focus in the source editor.
    TfrmEdit* OpenFocused()
    {
        TfrmEdit* window = Open();
        window->show();
        window->activateWindow();
        // Returns nullptr when the window cannot become active, and the caller's QVERIFY then
        // fails.
        if (!QTest::qWaitForWindowActive(window))
            return nullptr;
        window->SourceEditor()->setFocus();
        return window->SourceEditor()->hasFocus() ? window : nullptr;
    }

    // The windows delete themselves on close, so closing only posts a deferred delete. Sending the
    // posted DeferredDelete events runs it now, and the guard proves the window is gone.
    static void CloseAndDelete(QWidget* window)
    {
        QPointer<QWidget> guard(window);
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guard.isNull());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QByteArray source;
        for (int k = 1; k <= 50; ++k) {
            if (k == 21)
                source += "{ a comment }\n";
            else if (k == 22)
                source += "{$IFDEF DEBUG}\n";
            else
                source += "  x" + QByteArray::number(k) + " := 'text';\n";
        }
        m_source = WriteFile(m_dir, QStringLiteral("source.pas"), source);
        // Destination lines read "y1 := 1;" to "y130 := 130;".
        m_dest = WriteFile(m_dir, QStringLiteral("dest.pas"), Code("y", 130));
    }

    void init()
    {
        m_main = std::make_unique<QWidget>();
        // A 1000 by 800 parent at (100, 50): windows without stored geometry are centred over it.
        m_main->setGeometry(100, 50, 1000, 800);
        // The store is emptied and the two elements added back, so every test starts without
        // stored geometry; an element not yet stored reads Width -1.
        m_layout.Clear();
        m_layout.AddElement(QStringLiteral("frmEdit"));
        m_layout.AddElement(QStringLiteral("frmEdit.pnlSource"));
    }

    void cleanup()
    {
        m_main.reset();
        // Undoes any switch to English, so the next test sees the German texts again.
        Localizer().Initialise();
    }

    void opensBothFilesWithTheirHeaders()
    {
        TfrmEdit* window = Open();
        QCOMPARE(window->parentWidget(), m_main.get());
        QVERIFY(window->isWindow());
        QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
        // The German caption is the default language's.
        QCOMPARE(window->windowTitle(), QStringLiteral("Duplikat anzeigen"));
        QCOMPARE(window->SourceEditor()->objectName(), QStringLiteral("seSource"));
        QCOMPARE(window->DestEditor()->objectName(), QStringLiteral("seDest"));
        QCOMPARE(window->SourceEditor()->lines(), 50);
        QCOMPARE(window->DestEditor()->lines(), 130);
        QVERIFY(window->SourceEditor()->isReadOnly());
        QVERIFY(window->DestEditor()->isReadOnly());
        // Each header shows the file's name followed by its line range.
        QCOMPARE(window->SourceLabel()->text(), m_source + QStringLiteral(" (10-20)"));
        QCOMPARE(window->DestLabel()->text(), m_dest + QStringLiteral(" (110-120)"));
        QVERIFY(window->findChild<QWidget*>("pnlSourceTop"));
        QVERIFY(window->findChild<QWidget*>("pnlDest"));
    }

    // Each range is checked at its first and last line and at the lines just outside it.
    void duplicatedLinesAreMarked_data()
    {
        QTest::addColumn<bool>("inSource");
        QTest::addColumn<int>("line");
        QTest::addColumn<bool>("marked");
        QTest::newRow("source 9") << true << 9 << false;
        QTest::newRow("source 10") << true << 10 << true;
        QTest::newRow("source 15") << true << 15 << true;
        QTest::newRow("source 20") << true << 20 << true;
        QTest::newRow("source 21") << true << 21 << false;
        QTest::newRow("dest 109") << false << 109 << false;
        QTest::newRow("dest 110") << false << 110 << true;
        QTest::newRow("dest 120") << false << 120 << true;
        QTest::newRow("dest 121") << false << 121 << false;
    }

    void duplicatedLinesAreMarked()
    {
        QFETCH(bool, inSource);
        QFETCH(int, line);
        QFETCH(bool, marked);
        TfrmEdit* window = Open();
        const QsciScintilla* editor = inSource ? window->SourceEditor() : window->DestEditor();
        QCOMPARE(HasMarker(editor, line), marked);
        // Every marked line carries the DupeIndicator as well as the marker.
        QCOMPARE(HasPlainTextIndicator(editor, line), marked);
    }

    void markerPaintsTheBackgroundAndSyntaxColoursStayOutside()
    {
        TfrmEdit* window = Open();
        QsciScintilla* source = window->SourceEditor();
        // The marker paints the whole line's background.
        QCOMPARE(source->SendScintilla(QsciScintilla::SCI_MARKERSYMBOLDEFINED,
                                       static_cast<unsigned long>(TfrmEdit::DupeMarker)),
                 long(QsciScintilla::SC_MARK_BACKGROUND));
        // Lines 21 and 22 lie outside the range and keep their syntax colours.
        auto* lexer = qobject_cast<QsciLexerPascal*>(source->lexer());
        QVERIFY(lexer);
        // The style number at each line is mapped through the lexer to the colour it paints.
        const int comment = StyleAtLine(source, 21);
        const int directive = StyleAtLine(source, 22);
        QCOMPARE(lexer->color(comment), QColor(0, 0, 128));
        QCOMPARE(lexer->color(directive), QColor(0, 128, 0));
        QVERIFY(!HasPlainTextIndicator(source, 21));
    }

    void rangePastTheEndMarksUpToTheLastLine()
    {
        // Both ranges run past their files' ends (50 and 130 lines); the marks stop at the last
        // line and still begin at the first line of each range.
        TfrmEdit* window = Open(48, 125, 60, 140);
        QVERIFY(HasMarker(window->SourceEditor(), 50));
        QVERIFY(HasMarker(window->DestEditor(), 125));
        QVERIFY(HasMarker(window->DestEditor(), 130));
        QVERIFY(HasPlainTextIndicator(window->DestEditor(), 130));
        QVERIFY(!HasMarker(window->DestEditor(), 124));
    }

    // The destination line is the source line plus the pair's offset of 100, cut at the
    // destination's last line: 45 + 100 = 145 becomes 130.
    void destinationCaretFollowsTheSourceCaret_data()
    {
        QTest::addColumn<int>("sourceLine");
        QTest::addColumn<int>("destLine");
        QTest::newRow("15") << 15 << 115;
        QTest::newRow("1") << 1 << 101;
        QTest::newRow("beyond the destination's end") << 45 << 130;
    }

    void destinationCaretFollowsTheSourceCaret()
    {
        QFETCH(int, sourceLine);
        QFETCH(int, destLine);
        TfrmEdit* window = OpenFocused();
        QVERIFY(window);
        window->GotoDupeStart();
        window->SourceEditor()->setCursorPosition(sourceLine - 1, 3);
        Flush(window->SourceEditor());
        QCOMPARE(CaretLine(window->DestEditor()), destLine);
        // The destination also scrolls, so the line it follows to is on screen.
        QVERIFY(LineVisible(window->DestEditor(), destLine));
    }

    // Either side scrolled, the other follows, aligned at the duplicated lines (source
    // line 10 beside destination line 110); untick "Gemeinsam blättern" and they part.
    void theSidesScrollTogetherUntilToldApart()
    {
        TfrmEdit* window = Open();
        // A small window, so that both editors have room to scroll.
        window->resize(700, 300);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(window->ScrollTogetherBox()->isChecked());
        QCOMPARE(window->ScrollTogetherBox()->text(), QStringLiteral("Gemeinsam blättern"));
        // A scroll bar value is the first visible line (0-based). Source 12 gives destination 12 +
        // 100 = 112, and destination 105 gives source 5.
        window->SourceEditor()->verticalScrollBar()->setValue(12);
        QCOMPARE(window->SourceEditor()->firstVisibleLine(), 12);
        QCOMPARE(window->DestEditor()->firstVisibleLine(), 112);
        window->DestEditor()->verticalScrollBar()->setValue(105);
        QCOMPARE(window->SourceEditor()->firstVisibleLine(), 5);
        // The destination goes on where the source has no lines before the block.
        window->DestEditor()->verticalScrollBar()->setValue(30);
        QCOMPARE(window->SourceEditor()->firstVisibleLine(), 0);

        // Once unticked, the source moves to 14 alone and the destination keeps the 30 it had.
        window->ScrollTogetherBox()->setChecked(false);
        window->SourceEditor()->verticalScrollBar()->setValue(14);
        QCOMPARE(window->SourceEditor()->firstVisibleLine(), 14);
        QCOMPARE(window->DestEditor()->firstVisibleLine(), 30);
        CloseAndDelete(window);
    }

    // Too narrow for the whole header, the name is cut in the middle and the line range
    // stays; the whole text stays in the label's text and tooltip.
    void headersCutTheNameNeverTheRange()
    {
        TfrmEdit* window = Open();
        const THeaderLabel* header = window->DestLabel();
        // The header shows the name as DisplayFileName makes it from the file's bytes.
        QCOMPARE(header->text(), DisplayFileName(FileBytes(m_dest)) + QStringLiteral(" (110-120)"));
        QCOMPARE(header->toolTip(), header->text());
        CloseAndDelete(window);

        THeaderLabel label;
        label.SetParts(QStringLiteral("/home/someone/projects/a/long/way/down/to/the/unit/dest.pas"),
                       QStringLiteral(" (110-120)"));
        // The label is sized to a name cut in its middle, so the full header cannot fit. The shown
        // text must keep the start, ".pas" and the range, contain an ellipsis (U+2026) and fit the
        // contents width.
        label.resize(label.fontMetrics().horizontalAdvance(QStringLiteral("/home/some…/dest.pas (110-120)")), 20);
        const QString shown = label.DisplayedText();
        QVERIFY2(shown.startsWith(QStringLiteral("/home")) && shown.endsWith(QStringLiteral(".pas (110-120)"))
                     && shown.contains(QChar(0x2026)),
                 qPrintable(shown));
        QVERIFY(label.fontMetrics().horizontalAdvance(shown) <= label.contentsRect().width());
        // Wide enough, the shown text is the label's full text again.
        label.resize(2000, 20);
        QCOMPARE(label.DisplayedText(), label.text());
    }

    // The caret sits on the first duplicated line in a frame, not a filled line, so that
    // the line's mark shows.
    void theCaretLineLeavesTheMarkSeen()
    {
        TfrmEdit* window = Open();
        window->show();
        window->GotoDupeStart();
        // A caret-line frame of 1 draws only an outline, so the marker's line background stays
        // visible beneath it.
        QCOMPARE(window->SourceEditor()->SendScintilla(QsciScintilla::SCI_GETCARETLINEFRAME), 1L);
        CloseAndDelete(window);
    }

    void caretFollowingNeedsTheFocus()
    {
        TfrmEdit* window = OpenFocused();
        QVERIFY(window);
        window->DestEditor()->setFocus();
        QVERIFY(!window->SourceEditor()->hasFocus());
        window->DestEditor()->setCursorPosition(59, 0);
        window->SourceEditor()->setCursorPosition(14, 0);
        Flush(window->SourceEditor());
        QCOMPARE(CaretLine(window->DestEditor()), 60);
        // Keys in the source editor move the destination along.
        window->SourceEditor()->setFocus();
        QTest::keyClick(window->SourceEditor(), Qt::Key_Down);
        Flush(window->SourceEditor());
        QCOMPARE(CaretLine(window->SourceEditor()), 16);
        QCOMPARE(CaretLine(window->DestEditor()), 116);
    }

    void headerClickGoesBackToTheDuplicate_data()
    {
        QTest::addColumn<bool>("onLabel");
        QTest::newRow("label") << true;
        QTest::newRow("header bar") << false;
    }

    void headerClickGoesBackToTheDuplicate()
    {
        QFETCH(bool, onLabel);
        TfrmEdit* window = Open();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        TfrmEdit::GotoLineAndCenter(window->SourceEditor(), 50);
        TfrmEdit::GotoLineAndCenter(window->DestEditor(), 1);
        QVERIFY(!LineVisible(window->SourceEditor(), 10));
        QVERIFY(!LineVisible(window->DestEditor(), 110));
        // The points lie inside the label and inside the header bar; either click must go back to
        // both ranges' first lines without selecting text.
        if (onLabel)
            QTest::mouseClick(window->SourceLabel(), Qt::LeftButton, {}, QPoint(2, 2));
        else
            QTest::mouseClick(window->SourceHeader(), Qt::LeftButton, {}, QPoint(1, 8));
        QCOMPARE(CaretLine(window->SourceEditor()), 10);
        QCOMPARE(CaretLine(window->DestEditor()), 110);
        QVERIFY(LineVisible(window->SourceEditor(), 10));
        QVERIFY(LineVisible(window->DestEditor(), 110));
        QVERIFY(!window->SourceEditor()->hasSelectedText());
    }

    void escapeCloses_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("closes");
        // Only Esc without modifiers closes the window.
        QTest::newRow("Esc") << Qt::KeyboardModifiers() << true;
        QTest::newRow("Ctrl+Esc") << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
        QTest::newRow("Shift+Esc") << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
        QTest::newRow("Alt+Esc") << Qt::KeyboardModifiers(Qt::AltModifier) << false;
    }

    void escapeCloses()
    {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, closes);
        QPointer<TfrmEdit> window = Open();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTest::keyClick(window->SourceEditor(), Qt::Key_Escape, modifiers);
        // Runs the deferred delete that closing posted, so a closed window is gone before the
        // check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(window.isNull(), closes);
        // The window was never resized, so closing stored its design width in the layout.
        if (closes)
            QCOMPARE(m_layout.FindElement(QStringLiteral("frmEdit"))->Width, TfrmEdit::DesignWidth);
    }

    void windowsGetTheLowestFreeName()
    {
        // Each new window takes the lowest free name: "frmEdit", then "frmEdit_1", "frmEdit_2".
        TfrmEdit* first = Open();
        TfrmEdit* second = Open();
        TfrmEdit* third = Open();
        QCOMPARE(first->objectName(), QStringLiteral("frmEdit"));
        QCOMPARE(second->objectName(), QStringLiteral("frmEdit_1"));
        QCOMPARE(third->objectName(), QStringLiteral("frmEdit_2"));
        CloseAndDelete(second);
        // Once "frmEdit_1" has been deleted, the next window takes that name again rather than
        // "frmEdit_3".
        QCOMPARE(Open()->objectName(), QStringLiteral("frmEdit_1"));
        first->close(); // closed, not yet deleted: its name is free
        QCOMPARE(Open()->objectName(), QStringLiteral("frmEdit"));
    }

    void opensCentredInDesignSizeWithoutStoredGeometry()
    {
        TfrmEdit* window = Open();
        // Design size, centred over the parent: x = (1000 - 714) / 2 + 100 = 243 and y = (800 -
        // 420) / 2 + 50 = 240.
        QCOMPARE(window->size(), QSize(714, 420));
        QCOMPARE(window->pos(), QPoint((1000 - 714) / 2 + 100, (800 - 420) / 2 + 50));
        QCOMPARE(window->SourcePanelWidth(), TfrmEdit::DesignSourceWidth);
    }

    void geometryRoundTripThroughTheLayout()
    {
        TfrmEdit* first = Open();
        first->show();
        QVERIFY(QTest::qWaitForWindowExposed(first));
        first->setGeometry(30, 40, 800, 500);
        QTRY_COMPARE(first->size(), QSize(800, 500));
        // setSizes does not emit splitterMoved, so the signal is emitted by hand for the window to
        // take the panel width of 300.
        first->Splitter()->setSizes({300, 496});
        emit first->Splitter()->splitterMoved(300, 1);
        const QRect stored(first->pos(), first->size());
        CloseAndDelete(first);

        const TLayoutElement* element = m_layout.FindElement(QStringLiteral("frmEdit"));
        // Closing stored the window's position and size in the "frmEdit" element and the panel
        // width in "frmEdit.pnlSource".
        QCOMPARE(QRect(element->Left, element->Top, element->Width, element->Height), stored);
        QCOMPARE(m_layout.FindElement(QStringLiteral("frmEdit.pnlSource"))->Width, 300);

        TfrmEdit* next = Open();
        // A window opened later takes both back from the store.
        QCOMPARE(QRect(next->pos(), next->size()), stored);
        QCOMPARE(next->SourcePanelWidth(), 300);
    }

    void incompleteStoredGeometryIsIgnored()
    {
        TLayoutElement* element = m_layout.FindElement(QStringLiteral("frmEdit"));
        element->Left = 10;
        element->Top = 10;
        // With one field left unset, the stored geometry is not used at all: the window gets its
        // design size and the centred position (243, 240) from the parent.
        element->Width = 600; // Height stays -1
        TfrmEdit* window = Open();
        QCOMPARE(window->size(), QSize(714, 420));
        QCOMPARE(window->pos(), QPoint(243, 240));
    }

    void collapsedSourcePanelOpensAtHalfTheWidth()
    {
        TLayoutElement* panel = m_layout.FindElement(QStringLiteral("frmEdit.pnlSource"));
        panel->Left = 0;
        panel->Top = 0;
        panel->Width = 0;
        panel->Height = 400;
        TfrmEdit* window = Open();
        // A stored panel width of 0 is not taken; the panel opens 347 wide, and the splitter shows
        // the same width once the window is shown.
        QCOMPARE(window->SourcePanelWidth(), 347);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->Splitter()->sizes().value(0), 347);
    }

    void storedSourcePanelWiderThanTheWindowTakesTheWindowsWidth()
    {
        TLayoutElement* panel = m_layout.FindElement(QStringLiteral("frmEdit.pnlSource"));
        panel->Left = 0;
        panel->Top = 0;
        // The largest int as the stored width is cut to the window's design width.
        panel->Width = std::numeric_limits<int>::max();
        panel->Height = 400;
        TfrmEdit* window = Open();
        QCOMPARE(window->SourcePanelWidth(), TfrmEdit::DesignWidth);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->resize(760, 420);
        QTRY_COMPARE(window->width(), 760);
        // After the resize, the panel width follows the window's new width of 760.
        QCOMPARE(window->SourcePanelWidth(), 760);
    }

    void sourcePanelKeepsItsShareOnResize()
    {
        TfrmEdit* window = Open();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The splitter's first part is 338 of the design width 714. At 1000 the panel keeps that
        // share: int(1000 * 338 / 714) = 473.
        QCOMPARE(window->Splitter()->sizes().value(0), 338);
        window->resize(1000, 420);
        QTRY_COMPARE(window->width(), 1000);
        QCOMPARE(window->SourcePanelWidth(), int(1000 * (338.0 / 714)));
        QCOMPARE(window->Splitter()->sizes().value(0), window->SourcePanelWidth());
    }

    void secondWindowStoresItsSizeButNotItsPanel()
    {
        // The first window stays open, so the second is "frmEdit_1".
        TfrmEdit* first = Open();
        TfrmEdit* second = Open();
        QCOMPARE(second->objectName(), QStringLiteral("frmEdit_1"));
        second->show();
        QVERIFY(QTest::qWaitForWindowExposed(second));
        second->setGeometry(70, 80, 640, 400);
        QTRY_COMPARE(second->size(), QSize(640, 400));
        CloseAndDelete(second);
        // The second window's size still goes into the shared "frmEdit" element, while the panel
        // element keeps -1.
        QCOMPARE(m_layout.FindElement(QStringLiteral("frmEdit"))->Width, 640);
        QCOMPARE(m_layout.FindElement(QStringLiteral("frmEdit.pnlSource"))->Width, -1);
        Q_UNUSED(first);
    }

    // A line of megabytes is shown cut with its mark; it stays one line, so numbers
    // and the marked lines after it are where they belong.
    void longLineIsShownCutAndTheMarksStay()
    {
        // Five lines, one line of 5 MiB of 'x', then five more lines: 11 lines in all.
        const QString source = WriteFile(m_dir, QStringLiteral("long.pas"),
                                         Code("a", 5) + QByteArray(5 * 1024 * 1024, 'x') + '\n' + Code("y", 5));
        const QLocale previous;
        // The German default locale is set only while the window is built and restored after, so
        // the cut line's note groups its count with dots: 5 * 1024 * 1024 = 5.242.880.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        auto* window = new TfrmEdit(m_main.get(), m_layout, FileBytes(source), FileBytes(m_dest), 7, 110, 11, 114);
        QLocale::setDefault(previous);
        QsciScintilla* editor = window->SourceEditor();
        QCOMPARE(editor->lines(), 11);
        QCOMPARE(editor->text(5), QString(10000, u'x') + QString::fromUtf8(" … [Zeile gekürzt: 5.242.880 Zeichen]\n"));
        QCOMPARE(editor->text(6), QStringLiteral("  y1 := 1;\n"));
        QVERIFY(!HasMarker(editor, 6));
        for (int line = 7; line <= 11; ++line) {
            QVERIFY(HasMarker(editor, line));
            QVERIFY(HasPlainTextIndicator(editor, line));
        }
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->GotoDupeStart();
        QCOMPARE(CaretLine(editor), 7);
    }

    void unreadableFileOpensNoWindow()
    {
        const QString missing = m_dir.filePath(QStringLiteral("missing.pas"));
        // A missing file on either side throws TFileError from the constructor.
        QVERIFY_THROWS_EXCEPTION(tw::TFileError,
                                 new TfrmEdit(m_main.get(), m_layout, FileBytes(m_source), FileBytes(missing), 10, 110, 20, 120));
        QVERIFY_THROWS_EXCEPTION(tw::TFileError,
                                 new TfrmEdit(m_main.get(), m_layout, FileBytes(missing), FileBytes(m_dest), 10, 110, 20, 120));
        // No half-built window is left among the parent's children.
        QVERIFY(m_main->findChildren<TfrmEdit*>().isEmpty());
    }

    // An edited copy: the tokens that differ boxed on both sides, its gap line on a
    // background of its own instead of the duplicated lines' one, its renaming named.
    void editedCopyShowsWhereItDiffers()
    {
        QTemporaryDir dir;
        WriteEditedCopies(dir.path());
        const tw::TDupeListEntry pair = EditedCopyPair(dir.path(), 1, QStringLiteral("a.pas"), QStringLiteral("b.pas"));
        QVERIFY(pair.Detail);
        auto* window = new TfrmEdit(m_main.get(), m_layout, FileBytes(dir.filePath(QStringLiteral("a.pas"))),
                                    FileBytes(dir.filePath(QStringLiteral("b.pas"))), 4, 4, 12, 12, pair.Detail, true);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(ChangedTokens(window->SourceEditor()),
                 QStringList({"3:Add", "5:Total", "5:Total", "5:2", "6:'added'", "7:Total", "7:100", "8:'too much'",
                              "8:Total", "10:Total"}));
        QCOMPARE(ChangedTokens(window->DestEditor()),
                 QStringList({"3:Put", "5:Sum", "5:Sum", "5:3", "6:'put'", "7:Sum", "7:250", "8:'over'", "8:Sum",
                              "10:Sum"}));
        for (QsciScintilla* editor : {window->SourceEditor(), window->DestEditor()}) {
            QCOMPARE(MarkedLines(editor, GapMarker), QList<int>({9}));
            QCOMPARE(MarkedLines(editor, TfrmEdit::DupeMarker), QList<int>({3, 4, 5, 6, 7, 8, 10, 11}));
        }
        QVERIFY(window->RenamingLabel()->isVisible());
        QCOMPARE(window->RenamingLabel()->text(), QStringLiteral("Umbenannt: Add→Put, Total→Sum"));
        QVERIFY(Localizer().SwitchTo(QStringLiteral("EN")));
        // The switch posts LanguageChange events; sending them now makes the open window
        // retranslate its renaming label.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(window->RenamingLabel()->text(), QStringLiteral("Renamed: Add→Put, Total→Sum"));
        CloseAndDelete(window);
    }

    // A pair of the line search, and an exact one of the search for edited copies, show
    // their duplicated lines only; a long renaming tells how much it left out.
    void renamingAndPairsWithoutDifferences_data()
    {
        QTest::addColumn<int>("kind");     // -1: a pair of the line search
        QTest::addColumn<int>("renamed");  // pairs named
        QTest::addColumn<int>("more");
        QTest::addColumn<QString>("label"); // empty: hidden
        QTest::addColumn<bool>("marked");
        QTest::newRow("line search") << -1 << 0 << 0 << QString() << false;
        QTest::newRow("exact") << int(tw::TPairKind::Exact) << 0 << 0 << QString() << false;
        QTest::newRow("renamed literals only") << int(tw::TPairKind::Renamed) << 0 << 0 << QString() << true;
        QTest::newRow("two renamed") << int(tw::TPairKind::Renamed) << 2 << 0 << "Umbenannt: x0→y0, x1→y1" << true;
        QTest::newRow("ten and more") << int(tw::TPairKind::Similar) << 10 << 3
                                      << "Umbenannt: x0→y0, x1→y1, x2→y2, x3→y3, x4→y4, x5→y5, x6→y6, x7→y7, x8→y8, "
                                         "x9→y9 ... und 3 weitere"
                                      << true;
    }

    void renamingAndPairsWithoutDifferences()
    {
        QFETCH(int, kind);
        QFETCH(int, renamed);
        QFETCH(int, more);
        QFETCH(QString, label);
        QFETCH(bool, marked);
        std::shared_ptr<tw::TPairDetail> detail;
        // A negative kind leaves the detail null, as for a pair of the line search.
        if (kind >= 0) {
            detail = std::make_shared<tw::TPairDetail>();
            detail->Kind = static_cast<tw::TPairKind>(kind);
            for (int k = 0; k < renamed; ++k)
                detail->Renaming.emplace_back("x" + std::to_string(k), "y" + std::to_string(k));
            detail->RenamingMore = more;
        }
        // Lines 23..27 of the source ("x23 := 'text';") against lines 3..7 of the destination ("y3 := 3;").
        auto* window = new TfrmEdit(m_main.get(), m_layout, FileBytes(m_source), FileBytes(m_dest), 23, 3, 27, 7,
                                    detail, true);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The label shows only when renamings are listed: it stays hidden for a renamed pair that
        // names none, even though that pair's tokens are still marked.
        QCOMPARE(window->RenamingLabel()->isVisible(), !label.isEmpty());
        if (!label.isEmpty())
            QCOMPARE(window->RenamingLabel()->text(), label);
        const QStringList tokens = ChangedTokens(window->SourceEditor());
        QCOMPARE(tokens.isEmpty(), !marked);
        if (marked) {
            QCOMPARE(tokens.first(), QStringLiteral("22:x23"));
            QCOMPARE(ChangedTokens(window->DestEditor()).first(), QStringLiteral("2:y3"));
        }
        QCOMPARE(MarkedLines(window->SourceEditor(), TfrmEdit::DupeMarker), QList<int>({22, 23, 24, 25, 26}));
        CloseAndDelete(window);
    }

    // A line read as Latin-1 shows as UTF-8: its marks stand on its letters all the same.
    void latin1LinesAreMarkedAtTheirLetters()
    {
        QTemporaryDir dir;
        const QByteArray rest = "  Done(Name);\n" + Code("x", 4);
        // The literals are written in Latin-1 bytes, which are not valid UTF-8.
        WriteFile(dir, QStringLiteral("a.pas"), "implementation\n  Name := 'Gr\xF6\xDF" "e'; Count := 1;\n" + rest);
        WriteFile(dir, QStringLiteral("b.pas"), "implementation\n  Name := 'Ma\xDF" "e'; Count := 2;\n" + rest);
        tw::TSearchOptions options;
        options.Path = NativeFileName(dir.path());
        options.IgnoreLiterals = true;
        // IgnoreLiterals lets the two lines pair up despite their different literals and numbers;
        // a minimum of 0 tokens lets so short a pair be reported.
        options.MinTokens = 0;
        tw::TSearchObserver quiet;
        const tw::TSearchResult result = tw::RunSearch(options, quiet);
        QCOMPARE(result.Entries.size(), std::size_t(1));
        const tw::TDupeListEntry& pair = result.Entries.front();
        QVERIFY(pair.Detail);
        QCOMPARE(pair.Source.FirstLine, 2);
        auto* window = new TfrmEdit(m_main.get(), m_layout, QByteArray::fromStdString(pair.Source.FileName),
                                    QByteArray::fromStdString(pair.Dest.FileName), pair.Source.FirstLine,
                                    pair.Dest.FirstLine, pair.Source.LastLine, pair.Dest.LastLine, pair.Detail, true);
        // Which file becomes the pair's source is not fixed, so the expectations for the two sides
        // are chosen from the source's name.
        const bool aFirst = pair.Source.FileName.ends_with("a.pas");
        const QStringList a = {"1:'Größe'", "1:1"};
        const QStringList b = {"1:'Maße'", "1:2"};
        QCOMPARE(ChangedTokens(window->SourceEditor()), aFirst ? a : b);
        QCOMPARE(ChangedTokens(window->DestEditor()), aFirst ? b : a);
        // Only literals differ, so there is no renaming to show.
        QVERIFY(window->RenamingLabel()->isHidden());
        CloseAndDelete(window);
    }

    void captionFollowsTheLanguage()
    {
        // The window opened before the switch is retitled by the LanguageChange events, and a
        // window opened after it starts in English.
        TfrmEdit* open = Open();
        QVERIFY(Localizer().SwitchTo(QStringLiteral("EN")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(open->windowTitle(), QStringLiteral("Show Duplicate"));
        QCOMPARE(Open()->windowTitle(), QStringLiteral("Show Duplicate"));
    }
};

// The windows need a full QApplication, which QTEST_MAIN creates.
QTEST_MAIN(TestEdit)
#include "tst_edit.moc"
