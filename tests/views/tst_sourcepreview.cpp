// SPDX-License-Identifier: GPL-3.0-or-later
// The preview pane: line ranges, their numbering, and what a failed read leaves.

#include "tests/views/EditedCopyFiles.h"
#include "tests/views/EditorMarks.h"
#include "tests/views/ViewsTestFiles.h"
#include "engine/TextFile.h"
#include "views/SourcePreview.h"

#include <Qsci/qsciscintilla.h>

#include <QLabel>
#include <QTest>

// Qt Test runs each private slot as one test, and a slot with a _data twin once per row that twin
// adds. Each test builds its own TSourcePreview; only the temporary folder is shared between
// tests.
class TestSourcePreview : public QObject {
    Q_OBJECT

private:
    // Made once and checked in initTestCase; a later row that writes range.pas again overwrites
    // the earlier row's file.
    QTemporaryDir m_dir;

    static QStringList NumbersShown(const TSourcePreview& preview)
    {
        QStringList numbers;
        for (int line = 0; line < preview.Editor()->lines(); ++line)
            numbers.append(preview.LineNumberText(line));
        return numbers;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // A fresh preview carries these object names, a read-only editor, hidden line numbers and an
    // empty file name.
    void controlsCarryTheirNames()
    {
        TSourcePreview preview;
        QCOMPARE(preview.objectName(), QStringLiteral("pnlMemo"));
        QVERIFY(preview.findChild<QWidget*>("pnlMemoTitle"));
        QCOMPARE(preview.FileNameLabel()->objectName(), QStringLiteral("lblMemoFileName"));
        QCOMPARE(preview.Editor()->objectName(), QStringLiteral("memoresult"));
        QVERIFY(preview.Editor()->isReadOnly());
        QVERIFY(!preview.LineNumbersVisible());
        QVERIFY(preview.FileNameText().isEmpty());
    }

    // Ranges are in file lines counted from 1: one running past the end is cut at the last line
    // (8..12 of 10 shows 8, 9, 10), and one lying wholly past the end or reversed shows nothing
    // and hides the numbers.
    void ranges_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("numbers");
        const QByteArray ten = NumberedLines(10);
        QTest::newRow("3..5") << ten << 3 << 5 << "line 3\nline 4\nline 5" << QStringList{"3", "4", "5"};
        QTest::newRow("8..12 of 10") << ten << 8 << 12 << "line 8\nline 9\nline 10" << QStringList{"8", "9", "10"};
        QTest::newRow("11..12 of 10") << ten << 11 << 12 << "" << QStringList{};
        QTest::newRow("5..4") << ten << 5 << 4 << "" << QStringList{};
        QTest::newRow("single line") << ten << 10 << 10 << "line 10" << QStringList{"10"};
        QTest::newRow("last line without break") << NumberedLines(3, false) << 2 << 3 << "line 2\nline 3"
                                                 << QStringList{"2", "3"};
        // A CR LF pair and a lone CR each end one line, giving the three lines a, b and c.
        QTest::newRow("CR LF and CR") << QByteArray("a\r\nb\rc\r\n") << 1 << 3 << "a\nb\nc" << QStringList{"1", "2", "3"};
        QTest::newRow("empty last line of range") << QByteArray("x\n\ny\n") << 1 << 2 << "x\n" << QStringList{"1", "2"};
    }

    // Each row is shown over an earlier 20..39 preview of a 40-line file and must leave the pane
    // as if freshly loaded: cursor at the start, nothing to undo, scrolled to the top.
    void ranges()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QString, text);
        QFETCH(QStringList, numbers);
        const QString file = WriteFile(m_dir, QStringLiteral("range.pas"), content);
        TSourcePreview preview;
        // Something else first: the new range replaces it completely.
        preview.ShowPreview(FileBytes(WriteFile(m_dir, QStringLiteral("other.pas"), NumberedLines(40))), 20, 39);

        preview.ShowPreview(FileBytes(file), first, last);
        QCOMPARE(preview.FileNameText(), file);
        QCOMPARE(preview.PreviewText(), text);
        QCOMPARE(preview.LineNumbersVisible(), !numbers.isEmpty());
        if (!numbers.isEmpty())
            QCOMPARE(NumbersShown(preview), numbers);
        int line = -1, index = -1;
        preview.Editor()->getCursorPosition(&line, &index);
        QCOMPARE(line, 0);
        QCOMPARE(index, 0);
        // Loading leaves no undo step, so undo cannot bring back the earlier 40-line text.
        QVERIFY(!preview.Editor()->isUndoAvailable());
        QCOMPARE(preview.Editor()->firstVisibleLine(), 0);
    }

    void linesThatAreNotUtf8ShowAsLatin1()
    {
        const QString file = WriteFile(m_dir, QStringLiteral("enc.pas"), QByteArray("caf\xc3\xa9\ncaf\xe9\n"));
        TSourcePreview preview;
        preview.ShowPreview(FileBytes(file), 1, 2);
        QCOMPARE(preview.PreviewText(), QString::fromUtf8("café\ncafé"));
    }

    // A line of megabytes would keep the pane busy for most of a minute: it is shown
    // cut after 10,000 bytes (never inside a character), with a mark that tells its
    // full length in characters; the lines around it keep their numbers.
    void longLinesAreShownCut_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("shown");
        // Two bytes in UTF-8 and one in Latin-1, which lets the rows below weigh bytes against
        // characters.
        const QString ae = QString::fromUtf8("ä");
        // 5 * 1024 * 1024 = 5,242,880 bytes of x: the first 10,000 are kept, and the mark gives
        // the full count in German digit grouping.
        QTest::newRow("5 MB") << QByteArray(5 * 1024 * 1024, 'x')
                              << QString(10000, u'x') + QString::fromUtf8(" … [Zeile gekürzt: 5.242.880 Zeichen]");
        QTest::newRow("exactly 10,000 bytes") << QByteArray(10000, 'x') << QString(10000, u'x');
        // 1 + 2 * 3,000,000 = 6,000,001 bytes and 3,000,001 characters; x plus 4,999 two-byte
        // characters fill 9,999 bytes, and the 5,000th would end on byte 10,001, so the cut falls
        // before it.
        QTest::newRow("UTF-8, cut inside a character")
            << "x" + QByteArray("\xc3\xa4").repeated(3000000)
            << u'x' + ae.repeated(4999) + QString::fromUtf8(" … [Zeile gekürzt: 3.000.001 Zeichen]");
        // 20,000 bytes that are not valid UTF-8 are read as Latin-1, one character per byte: the
        // first 10,000 bytes keep 10,000 characters, out of 20,000.
        QTest::newRow("Latin-1") << QByteArray(20000, '\xe4')
                                 << ae.repeated(10000) + QString::fromUtf8(" … [Zeile gekürzt: 20.000 Zeichen]");
    }
    void longLinesAreShownCut()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, shown);
        // German is the default only around ShowPreview and is put back before any comparison,
        // because a failing QCOMPARE returns at once and would otherwise leave German as the
        // default for the tests after it.
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString file = WriteFile(m_dir, QStringLiteral("long.pas"), "line 1\n" + line + "\nline 3\nline 4\n");
        TSourcePreview preview;
        preview.ShowPreview(FileBytes(file), 1, 3);
        QLocale::setDefault(previous);
        QCOMPARE(preview.PreviewText(), "line 1\n" + shown + "\nline 3");
        QCOMPARE(NumbersShown(preview), QStringList({"1", "2", "3"}));
    }

    // The good preview first gives the failed read a shown text and gutter to clear; afterwards
    // the pane names the missing file, shows nothing and has nothing to undo.
    void unreadableFileLeavesTheNameAndAnEmptyPane()
    {
        TSourcePreview preview;
        preview.ShowPreview(FileBytes(WriteFile(m_dir, QStringLiteral("ok.pas"), NumberedLines(5))), 1, 5);
        QVERIFY(preview.LineNumbersVisible());
        const QString missing = m_dir.filePath(QStringLiteral("gone.pas"));
        QVERIFY_THROWS_EXCEPTION(tw::TFileError, preview.ShowPreview(FileBytes(missing), 1, 5));
        QCOMPARE(preview.FileNameText(), missing);
        QCOMPARE(preview.PreviewText(), QString());
        QVERIFY(!preview.LineNumbersVisible());
        QVERIFY(!preview.Editor()->isUndoAvailable());
    }

    // The source side of an edited copy, its changed tokens boxed and its gap line marked;
    // the next preview shows none of it.
    void pairPreviewMarksWhereTheCopyDiffers_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("dest");
        QTest::addColumn<int>("maxGapLines");
        QTest::addColumn<QStringList>("tokens");
        QTest::addColumn<QList<int>>("gaps");
        const QStringList original = {"0:Add",   "2:Total", "2:Total", "2:2",           "3:'added'",
                                      "4:Total", "4:100",   "5:'too much'", "5:Total"};
        const QStringList copy = {"0:Put", "2:Sum", "2:Sum", "2:3", "3:'put'", "4:Sum", "4:250", "5:'over'", "5:Sum"};
        QTest::newRow("similar") << "a.pas" << "b.pas" << 1 << (original + QStringList{"7:Total"}) << QList<int>{6};
        QTest::newRow("the copy's side") << "b.pas" << "c.pas" << 1 << (copy + QStringList{"7:Sum"}) << QList<int>{6};
        QTest::newRow("renamed") << "a.pas" << "b.pas" << 0 << original << QList<int>{};
        QTest::newRow("exact") << "a.pas" << "c.pas" << 1 << QStringList() << QList<int>{};
    }

    void pairPreviewMarksWhereTheCopyDiffers()
    {
        QFETCH(QString, source);
        QFETCH(QString, dest);
        QFETCH(int, maxGapLines);
        QFETCH(QStringList, tokens);
        QFETCH(QList<int>, gaps);
        QTemporaryDir dir;
        WriteEditedCopies(dir.path());
        const tw::TDupeListEntry pair = EditedCopyPair(dir.path(), maxGapLines, source, dest);
        QVERIFY(pair.Detail);
        TSourcePreview preview;
        preview.ShowPairPreview(FileBytes(dir.filePath(source)), pair.Source.FirstLine, pair.Source.LastLine,
                                FileBytes(dir.filePath(dest)), pair.Dest.FirstLine, pair.Dest.LastLine, *pair.Detail,
                                true);
        QCOMPARE(preview.FileNameText(), dir.filePath(source));
        QCOMPARE(NumbersShown(preview).first(), QString::number(pair.Source.FirstLine));
        QCOMPARE(preview.Editor()->lines(), pair.Source.LastLine - pair.Source.FirstLine + 1);
        QVERIFY(preview.PreviewText().startsWith(source == "b.pas" ? "procedure Put;\n" : "procedure Add;\n"));
        QCOMPARE(ChangedTokens(preview.Editor()), tokens);
        QCOMPARE(MarkedLines(preview.Editor(), GapMarker), gaps);

        // A plain preview of the very same range afterwards carries over none of the pair's boxes
        // or gap marks.
        preview.ShowPreview(FileBytes(dir.filePath(source)), pair.Source.FirstLine, pair.Source.LastLine);
        QCOMPARE(ChangedTokens(preview.Editor()), QStringList());
        QCOMPARE(MarkedLines(preview.Editor(), GapMarker), QList<int>());
    }

    // The source lines are shown before the destination is read: a destination gone since
    // the search leaves them shown, unmarked, and its error to the caller.
    void pairPreviewWithoutItsDestinationShowsTheSource()
    {
        QTemporaryDir dir;
        WriteEditedCopies(dir.path());
        const tw::TDupeListEntry pair = EditedCopyPair(dir.path(), 1, QStringLiteral("a.pas"), QStringLiteral("b.pas"));
        QVERIFY(pair.Detail);
        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("b.pas"))));
        TSourcePreview preview;
        QVERIFY_THROWS_EXCEPTION(tw::TFileError,
                                 preview.ShowPairPreview(FileBytes(dir.filePath(QStringLiteral("a.pas"))), 4, 12,
                                                         FileBytes(dir.filePath(QStringLiteral("b.pas"))), 4, 12,
                                                         *pair.Detail, true));
        // The source range 4..12 stays shown, numbered from 4, with no token boxed.
        QVERIFY(preview.PreviewText().startsWith(QStringLiteral("procedure Add;\n")));
        QCOMPARE(NumbersShown(preview).first(), QStringLiteral("4"));
        QCOMPARE(ChangedTokens(preview.Editor()), QStringList());
    }

    // Clearing empties the text and hides the numbers without leaving an undo step, but the label
    // still names the file last shown.
    void clearKeepsTheLabel()
    {
        const QString file = WriteFile(m_dir, QStringLiteral("clear.pas"), NumberedLines(5));
        TSourcePreview preview;
        preview.ShowPreview(FileBytes(file), 2, 4);
        preview.ClearPreview();
        QCOMPARE(preview.PreviewText(), QString());
        QVERIFY(!preview.LineNumbersVisible());
        QCOMPARE(preview.FileNameText(), file);
        QVERIFY(!preview.Editor()->isUndoAvailable());
    }
};

QTEST_MAIN(TestSourcePreview)
#include "tst_sourcepreview.moc"
