// SPDX-License-Identifier: GPL-3.0-or-later
// Where the sides of an edited copy differ: the pairs of real searches over an original
// and its edited copy, and sides that no longer pair up as the search found them.

#include "tests/views/EditedCopyFiles.h"
#include "tests/views/ViewsTestFiles.h"
#include "engine/TextFile.h"
#include "views/PairMarks.h"
#include "views/SourceText.h"

#include <QTest>

#include <string>
#include <vector>

namespace {

// Checks PairMarks, which takes a pair's detail and the lines of both files and returns the tokens
// to mark on each side and the gap lines, and ShownOffset, which maps a byte offset in a line as
// written to an offset in the text a pane shows. Pairs come either from real searches over edited
// copies written once into a temporary directory, or from hand-built TPairDetail values over
// inline lines, which can describe files changed since the search. Texts renders marks as
// "line:text" and Gaps lists gap lines, so each case compares plain lists. PairMarks gets the
// detail, a flag that is false for a search of lines, and for each side the lines with the pair's
// first and last line, counted from 1.
std::vector<std::string> Lines(const QString& fileName)
{
    // Turns the Qt path into its native form before tw::LoadTextLines reads it.
    return tw::LoadTextLines(NativeFileName(fileName));
}

std::vector<std::string> Lines(std::initializer_list<const char*> lines)
{
    // Each literal becomes one line, numbered from 1 by its position.
    return std::vector<std::string>(lines.begin(), lines.end());
}

// "line:text" of every marked token.
QStringList Texts(const std::vector<TTokenMark>& marks, const std::vector<std::string>& lines)
{
    // Mark.Line counts from 1 while Start and Length are byte offsets into that line, so the text
    // is a substring of lines[Line - 1].
    QStringList texts;
    for (const TTokenMark& mark : marks)
        texts.append(QString::number(mark.Line) + QLatin1Char(':')
                     + QString::fromStdString(lines[static_cast<std::size_t>(mark.Line - 1)].substr(
                         static_cast<std::size_t>(mark.Start), static_cast<std::size_t>(mark.Length))));
    return texts;
}

QList<int> Gaps(const TSideMarks& marks)
{
    // Keeps GapLines in stored order, so comparisons check the order as well.
    return QList<int>(marks.GapLines.begin(), marks.GapLines.end());
}

tw::TPairDetail Renamed()
{
    // A detail with no gaps; tests needing another kind change Kind afterwards and set Gaps
    // themselves.
    tw::TPairDetail detail;
    detail.Kind = tw::TPairKind::Renamed;
    return detail;
}

} // namespace

class TestPairMarks : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Every row of pairsOfARealSearch reads these files by name.
        WriteEditedCopies(m_dir.path());
    }

    void pairsOfARealSearch_data()
    {
        QTest::addColumn<int>("maxGapLines");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("dest");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("sourceTokens");
        QTest::addColumn<QStringList>("destTokens");
        QTest::addColumn<QList<int>>("gapLines");
        const QStringList original = {"4:Add",   "6:Total",         "6:Total", "6:2",     "7:'added'",
                                      "8:Total", "8:100",           "9:'too much'", "9:Total"};
        const QStringList copy = {"4:Put", "6:Sum", "6:Sum", "6:3", "7:'put'", "8:Sum", "8:250", "9:'over'", "9:Sum"};
        QTest::newRow("similar, its gap on both sides")
            << 1 << "a.pas" << "b.pas" << int(tw::TPairKind::Similar) << (original + QStringList{"11:Total"})
            << (copy + QStringList{"11:Sum"}) << QList<int>{10};
        // From b to c the roles swap: c carries the original's tokens, so the two lists change
        // sides.
        QTest::newRow("similar the other way")
            << 1 << "b.pas" << "c.pas" << int(tw::TPairKind::Similar) << (copy + QStringList{"11:Sum"})
            << (original + QStringList{"11:Total"}) << QList<int>{10};
        QTest::newRow("renamed, up to the changed line")
            << 0 << "a.pas" << "b.pas" << int(tw::TPairKind::Renamed) << original << copy << QList<int>{};
        // An exact pair has nothing to mark and no gap.
        QTest::newRow("exact") << 1 << "a.pas" << "c.pas" << int(tw::TPairKind::Exact) << QStringList()
                               << QStringList() << QList<int>{};
    }

    void pairsOfARealSearch()
    {
        QFETCH(int, maxGapLines);
        QFETCH(QString, source);
        QFETCH(QString, dest);
        QFETCH(int, kind);
        QFETCH(QStringList, sourceTokens);
        QFETCH(QStringList, destTokens);
        QFETCH(QList<int>, gapLines);
        // The entry must carry a Detail, or PairMarks has nothing to work from.
        const tw::TDupeListEntry pair = EditedCopyPair(m_dir.path(), maxGapLines, source, dest);
        QVERIFY(pair.Detail);
        QCOMPARE(int(pair.Detail->Kind), kind);
        const std::vector<std::string> sourceLines = Lines(m_dir.filePath(source));
        const std::vector<std::string> destLines = Lines(m_dir.filePath(dest));
        // The flag is true here, for token marks; aSearchOfLinesMarksItsGapsOnly shows the false
        // case.
        const TPairMarks marks = PairMarks(*pair.Detail, true, sourceLines, pair.Source.FirstLine, pair.Source.LastLine,
                                           destLines, pair.Dest.FirstLine, pair.Dest.LastLine);
        QCOMPARE(Texts(marks.Source.Tokens, sourceLines), sourceTokens);
        QCOMPARE(Texts(marks.Dest.Tokens, destLines), destTokens);
        // Both sides list the same gap lines because the copies' gaps sit at the same line
        // numbers.
        QCOMPARE(Gaps(marks.Source), gapLines);
        QCOMPARE(Gaps(marks.Dest), gapLines);
    }

    // Lines compared as the line search compares them differ nowhere but in the gaps.
    void aSearchOfLinesMarksItsGapsOnly()
    {
        tw::TPairDetail detail = Renamed();
        detail.Kind = tw::TPairKind::Similar;
        // Gap fields as these tests use them: first and last source line, then first and last
        // destination line; 0 and 0 gives no gap on that side.
        detail.Gaps = {{3, 3, 0, 0}};
        const auto source = Lines({"a := 1;", "b := 2;", "c := 3;", "d := 4;"});
        const auto dest = Lines({"a := 1;", "b := 2;", "d := 4;"});
        const TPairMarks marks = PairMarks(detail, false, source, 1, 4, dest, 1, 3);
        QVERIFY(marks.Source.Tokens.empty());
        QVERIFY(marks.Dest.Tokens.empty());
        QCOMPARE(Gaps(marks.Source), QList<int>{3});
        QCOMPARE(Gaps(marks.Dest), QList<int>{});
    }

    // Blank lines, lines of comments only and gap lines pair with nothing; the others pair
    // in order.
    void linesWithoutTokensPairWithNothing()
    {
        tw::TPairDetail detail = Renamed();
        detail.Kind = tw::TPairKind::Similar;
        detail.Gaps = {{0, 0, 3, 4}};
        const auto source = Lines({"procedure A;", "", "  { why }", "  X := 1; // one", "  Done(X);"});
        const auto dest = Lines({"procedure B;", "  Y := 1;", "  Extra;", "  More;", "", "  Done(Y);"});
        // Lines with tokens pair in order: source 1 with dest 1, source 4 with dest 2 (blank 2 and
        // comment 3 skipped), source 5 with dest 6 (gap lines and blank 5 skipped); the trailing
        // // one yields no mark.
        const TPairMarks marks = PairMarks(detail, true, source, 1, 5, dest, 1, 6);
        QCOMPARE(Texts(marks.Source.Tokens, source), QStringList({"1:A", "4:X", "5:X"}));
        QCOMPARE(Texts(marks.Dest.Tokens, dest), QStringList({"1:B", "2:Y", "6:Y"}));
        QCOMPARE(Gaps(marks.Dest), QList<int>({3, 4}));
    }

    // The file is lexed from its first line: a comment begun before the pair is no code.
    void aCommentBegunBeforeThePairIsKnown()
    {
        const auto source = Lines({"{ Total is", "  the sum } Total := 1;", "Done;"});
        const auto dest = Lines({"Sum := 1;", "Done;"});
        const TPairMarks marks = PairMarks(Renamed(), true, source, 2, 3, dest, 1, 2);
        QCOMPARE(Texts(marks.Source.Tokens, source), QStringList({"2:Total"}));
        QCOMPARE(Texts(marks.Dest.Tokens, dest), QStringList({"1:Sum"}));
    }

    // Files changed since the search: whatever no longer pairs up is marked where it
    // differs, and nothing beyond the files' lines is touched.
    void sidesThatNoLongerPairUp_data()
    {
        QTest::addColumn<QStringList>("source");
        QTest::addColumn<QStringList>("dest");
        QTest::addColumn<int>("destLast");
        QTest::addColumn<QStringList>("sourceTokens");
        QTest::addColumn<QStringList>("destTokens");
        // destLast is the pair's last destination line; the last rows set it past the
        // destination's real lines.
        QTest::newRow("more tokens in the middle") << QStringList{"X := 1;"} << QStringList{"X := 1 + 2;"} << 1
                                                   << QStringList() << QStringList({"1:+", "1:2"});
        QTest::newRow("fewer tokens at the end") << QStringList{"F(a, b);"} << QStringList{"F(a);"} << 1
                                                 << QStringList({"1:,", "1:b"}) << QStringList();
        QTest::newRow("all different") << QStringList{"a b c"} << QStringList{"x"} << 1
                                       << QStringList({"1:a", "1:b", "1:c"}) << QStringList({"1:x"});
        // The pair claims three destination lines where only one exists: nothing is marked on
        // either side.
        QTest::newRow("destination shorter than the pair") << QStringList{"a;", "b;", "c;"} << QStringList{"a;"} << 3
                                                           << QStringList() << QStringList();
        QTest::newRow("destination empty") << QStringList{"a;", "b;"} << QStringList() << 2 << QStringList()
                                           << QStringList();
        QTest::newRow("more lines on the source") << QStringList{"a;", "b;", "c;"} << QStringList{"x;", "b;"} << 2
                                                  << QStringList({"1:a"}) << QStringList({"1:x"});
    }

    void sidesThatNoLongerPairUp()
    {
        QFETCH(QStringList, source);
        QFETCH(QStringList, dest);
        QFETCH(int, destLast);
        QFETCH(QStringList, sourceTokens);
        QFETCH(QStringList, destTokens);
        std::vector<std::string> sourceLines, destLines;
        for (const QString& line : source)
            sourceLines.push_back(line.toStdString());
        for (const QString& line : dest)
            destLines.push_back(line.toStdString());
        tw::TPairDetail detail = Renamed();
        // Gaps out of the pair's lines and of the files' are left alone.
        detail.Gaps = {{40, 50, 0, 0}, {0, 0, -3, 2}};
        const TPairMarks marks = PairMarks(detail, true, sourceLines, 1, static_cast<int>(source.size()), destLines, 1,
                                           destLast);
        QCOMPARE(Texts(marks.Source.Tokens, sourceLines), sourceTokens);
        QCOMPARE(Texts(marks.Dest.Tokens, destLines), destTokens);
        // The gap at 40 to 50 lies past every source here, so no source gap line survives.
        QVERIFY(marks.Source.GapLines.empty());
        // The destination gap starts at -3; whatever survives must fall within 1 to destLast.
        for (int line : marks.Dest.GapLines)
            QVERIFY(line >= 1 && line <= destLast);
    }

    // Offsets in a line as written become offsets in the text the panes show.
    void shownOffsets_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("shown");
        QTest::newRow("ASCII") << QByteArray("  X := 1;") << 5 << 5;
        // Valid UTF-8 keeps its offsets: "s := '" is 6 bytes, the two-byte character takes 6 and
        // 7, so x stays at 11.
        QTest::newRow("UTF-8 as it is") << QByteArray("s := '\xC3\xA4'; x") << 11 << 11;
        // These two high bytes at 6 and 7 are no UTF-8; each becomes two bytes in the shown text,
        // moving x from 11 to 13.
        QTest::newRow("Latin-1 grows by its high bytes") << QByteArray("s := '\xE4\xF6'; x") << 11 << 13;
        // Offset 5 lies before the first high byte at 6 and does not move.
        QTest::newRow("Latin-1 before the high bytes") << QByteArray("s := '\xE4'") << 5 << 5;
        // A line longer than MaxShownLineBytes: offsets up to the cut keep their value, one past
        // it has no shown place and yields -1.
        const QByteArray longLine = "x := " + QByteArray(int(MaxShownLineBytes), 'a') + ";";
        QTest::newRow("within a cut line") << longLine << 100 << 100;
        QTest::newRow("at the cut") << longLine << int(MaxShownLineBytes) << int(MaxShownLineBytes);
        QTest::newRow("beyond the cut") << longLine << int(MaxShownLineBytes) + 1 << -1;
    }

    void shownOffsets()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, offset);
        QFETCH(int, shown);
        QCOMPARE(ShownOffset(line.toStdString(), static_cast<std::size_t>(offset)), qsizetype(shown));
        // Checks the mapping against SourceLineText: the shown whole line and the shown line cut
        // at offset must agree up to shown; skipped for -1 and past the shown text.
        if (shown >= 0 && shown <= SourceLineText(line.toStdString()).toUtf8().size())
            QCOMPARE(SourceLineText(line.toStdString()).toUtf8().left(shown),
                     SourceLineText(line.left(offset).toStdString()).toUtf8().left(shown));
    }
};

QTEST_MAIN(TestPairMarks)
#include "tst_pairmarks.moc"
