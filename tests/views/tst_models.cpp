// SPDX-License-Identifier: GPL-3.0-or-later
// The list and hierarchy models and the list's sort/filter proxy.

#include "views/models/HierarchyModel.h"
#include "views/models/HierarchyProxy.h"
#include "views/models/ListModel.h"
#include "views/models/ListProxy.h"

#include "texts/Localizer.h"

#include <QAbstractItemModelTester>
#include <QFont>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTest>

#include <algorithm>
#include <limits>

namespace {

TDupeRow Row(const QString& checkSum, int anzahl, const QString& quelle, const QString& ziel, int quelleVon,
             int quelleBis, int zielVon, int zielBis)
{
    return TDupeRow{checkSum, anzahl, quelle, ziel, quelleVon, quelleBis, zielVon, zielBis, quelleBis - quelleVon + 1,
                    quelle.toUtf8(), ziel.toUtf8()};
}

// Pairs of two groups, in record order: A has three pairs, 0000BEEF two.
QList<TDupeRow> SampleRows()
{
    // Rows 2 and 4 share the checksum, the target file and both line ranges, and differ only in
    // the source file, which the record and detail lookups below rely on. "/src/Z.pas" carries the
    // one upper-case letter that the case-insensitive sort is checked with.
    return {
        Row("0000BEEF", 2, "/src/b.pas", "/src/e.pas", 9, 17, 40, 48),
        Row("A1B2C3D4", 3, "/src/a.pas", "/src/b.pas", 2, 6, 30, 34),
        Row("A1B2C3D4", 3, "/src/c.pas", "/src/a.pas", 3, 7, 2, 6),
        Row("0000BEEF", 2, "/src/Z.pas", "/src/e.pas", 100, 108, 40, 48),
        Row("A1B2C3D4", 3, "/src/d.pas", "/src/a.pas", 3, 7, 2, 6),
    };
}

// What a search for edited copies tells of a pair: MatchedLines of the longer side's Lines.
std::shared_ptr<const tw::TPairDetail> Detail(tw::TPairKind kind, int matched, int lines)
{
    // The destination side is one line shorter, so the source's count is the longer side's Lines,
    // and MatchedLines over it gives the similarity.
    auto detail = std::make_shared<tw::TPairDetail>();
    detail->Kind = kind;
    detail->MatchedLines = matched;
    detail->SourceCodeLines = lines;
    detail->DestCodeLines = lines - 1;
    return detail;
}

// SampleRows with details: similar 8 of 9, renamed, exact, similar 199 of 200, similar 1 of 3.
QList<TDupeRow> DetailRows()
{
    QList<TDupeRow> rows = SampleRows();
    // Row 0 gives 8 / 9 = 0.889, shown as 89 %. Row 3 gives 199 / 200 = 0.995, which the cells
    // below expect as 99 % and not as a rounded 100 %.
    rows[0].Detail = Detail(tw::TPairKind::Similar, 8, 9);
    rows[1].Detail = Detail(tw::TPairKind::Renamed, 5, 5);
    rows[2].Detail = Detail(tw::TPairKind::Exact, 5, 5);
    rows[3].Detail = Detail(tw::TPairKind::Similar, 199, 200);
    rows[4].Detail = Detail(tw::TPairKind::Similar, 1, 3);
    return rows;
}

QList<TDupeHierarchyModel::TGroup> SampleGroups()
{
    // Each group gives a checksum, the value shown under Anzahl and the length. 0000BEEF shows 3
    // although its pairs carry 2, so group rows show the group's own values rather than their
    // pairs'.
    return {{"0000BEEF", 3, 9}, {"A1B2C3D4", 4, 5}};
}

} // namespace

// Checks the list model, its proxy, the hierarchy model and its proxy. Many tests attach a
// QAbstractItemModelTester, which checks indexes and change signals while the test changes the
// model, and fails the running test on any breach.
class TestModels : public QObject {
    Q_OBJECT

private slots:
    void listModelPassesTheTester()
    {
        TDupeListModel model;
        // The tester exists before SetRows, so the resets of filling and of Clear are checked too.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.SetRows(SampleRows());
        QCOMPARE(model.rowCount(), 5);
        QCOMPARE(model.columnCount(), int(colGridCount));
        model.Clear();
        QCOMPARE(model.rowCount(), 0);
    }

    void listCells_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QVariant>("sortValue");
        QTest::addColumn<bool>("rightAligned");
        QTest::newRow("#") << int(colCheckSum) << "A1B2C3D4" << QVariant(QStringLiteral("A1B2C3D4")) << false;
        QTest::newRow("Anzahl") << int(colAnzahl) << "3" << QVariant(3) << true;
        QTest::newRow("Quelle") << int(colQuelle) << "/src/c.pas" << QVariant(QStringLiteral("/src/c.pas")) << false;
        QTest::newRow("Ziel") << int(colZiel) << "/src/a.pas" << QVariant(QStringLiteral("/src/a.pas")) << false;
        QTest::newRow("Quelle von") << int(colQuelleVon) << "3" << QVariant(3) << true;
        QTest::newRow("Quelle bis") << int(colQuelleBis) << "7" << QVariant(7) << true;
        QTest::newRow("Ziel von") << int(colZielVon) << "2" << QVariant(2) << true;
        QTest::newRow("Ziel bis") << int(colZielBis) << "6" << QVariant(6) << true;
        QTest::newRow("Länge") << int(colLaenge) << "5" << QVariant(5) << true;
    }

    void listCells()
    {
        QFETCH(int, column);
        QFETCH(QString, display);
        QFETCH(QVariant, sortValue);
        QFETCH(bool, rightAligned);
        TDupeListModel model;
        model.SetRows(SampleRows());
        const QModelIndex index = model.index(2, column);
        QCOMPARE(index.data(Qt::DisplayRole).toString(), display);
        const QVariant sort = index.data(TDupeListModel::SortRole);
        // The type is compared first, so an integer column must deliver an int rather than a
        // string that would sort "100" before "9".
        QCOMPARE(sort.typeId(), sortValue.typeId());
        QCOMPARE(sort, sortValue);
        const auto alignment = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        QCOMPARE(bool(alignment & Qt::AlignRight), rightAligned);
        // Every cell is read-only.
        QVERIFY(!(index.flags() & Qt::ItemIsEditable));
    }

    // The columns of edited copies: the kind in words, the similarity in whole percent,
    // never 100 while a line differs; empty for a pair of the line search.
    void detailCells_data()
    {
        // Row -1 stands for the list whose pairs have no details.
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("similarity");
        QTest::addColumn<QVariant>("kindSort");
        QTest::addColumn<QVariant>("similaritySort");
        // Kind sorts as 0 for exact, 1 for renamed and 2 for similar. German text puts a space
        // before the percent sign, and English text does not.
        QTest::newRow("similar") << 0 << false << "ähnlich" << "89 %" << QVariant(2) << QVariant(8.0 / 9.0);
        QTest::newRow("renamed") << 1 << false << "umbenannt" << "100 %" << QVariant(1) << QVariant(1.0);
        QTest::newRow("exact") << 2 << false << "gleich" << "100 %" << QVariant(0) << QVariant(1.0);
        QTest::newRow("199 of 200") << 3 << false << "ähnlich" << "99 %" << QVariant(2) << QVariant(0.995);
        // One of three is 33.3 %, shown as 33 %.
        QTest::newRow("a third") << 4 << false << "ähnlich" << "33 %" << QVariant(2) << QVariant(1.0 / 3.0);
        QTest::newRow("English similar") << 0 << true << "similar" << "89%" << QVariant(2) << QVariant(8.0 / 9.0);
        QTest::newRow("English renamed") << 1 << true << "renamed" << "100%" << QVariant(1) << QVariant(1.0);
        QTest::newRow("English exact") << 2 << true << "exact" << "100%" << QVariant(0) << QVariant(1.0);
        // A pair without details shows empty texts and sorts as -1 and -1.0, so it lies outside
        // every real kind and similarity.
        QTest::newRow("line search") << -1 << false << "" << "" << QVariant(-1) << QVariant(-1.0);
    }

    void detailCells()
    {
        QFETCH(int, row);
        QFETCH(bool, english);
        QFETCH(QString, kind);
        QFETCH(QString, similarity);
        QFETCH(QVariant, kindSort);
        QFETCH(QVariant, similaritySort);
        // Initialise at the end switches back, so later tests again see the German captions.
        if (english)
            QVERIFY(Localizer().SwitchTo(QStringLiteral("EN")));
        TDupeListModel model;
        model.SetRows(row < 0 ? SampleRows() : DetailRows());
        // Row -1 reads row 0 of the rows without details.
        const int shown = std::max(row, 0);
        const QModelIndex kindCell = model.index(shown, colArt);
        const QModelIndex similarityCell = model.index(shown, colAehnlichkeit);
        QCOMPARE(kindCell.data().toString(), kind);
        QCOMPARE(similarityCell.data().toString(), similarity);
        QCOMPARE(kindCell.data(TDupeListModel::SortRole), kindSort);
        // The similarity sorts as a double. It is compared fuzzily because a computed quotient may
        // differ from the literal in its last bits.
        QCOMPARE(similarityCell.data(TDupeListModel::SortRole).typeId(), QMetaType::Double);
        QVERIFY(qFuzzyCompare(similarityCell.data(TDupeListModel::SortRole).toDouble(), similaritySort.toDouble()));
        QVERIFY(!(kindCell.data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight));
        QVERIFY(similarityCell.data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
        QCOMPARE(model.headerData(colArt, Qt::Horizontal).toString(), english ? QString("Kind") : QString("Art"));
        QCOMPARE(model.headerData(colAehnlichkeit, Qt::Horizontal).toString(),
                 english ? QString("Similarity") : QString("Ähnlichkeit"));

        // The detail rows of the hierarchy show them too; its group rows do not.
        TDupeHierarchyModel hierarchy;
        // The hierarchy draws its detail rows from the list model. The pair's group is found by
        // checksum, and its row under the group by FindDetail.
        hierarchy.SetGroups(SampleGroups(), &model);
        const QString checkSum = model.Row(shown).CheckSum;
        const int group = hierarchy.FindGroup(checkSum);
        // Groups have no child rows until they are filled, so FillDetail must run before
        // FindDetail and the index lookups.
        hierarchy.FillDetail(group);
        const QModelIndex parent = hierarchy.index(group, 0);
        // Detail rows under a group span all grid columns, the two columns of edited copies
        // included.
        QCOMPARE(hierarchy.columnCount(parent), int(colGridCount));
        QCOMPARE(hierarchy.index(group, colArt).data().toString(), QString());
        const int detail = hierarchy.FindDetail(group, model.Row(shown));
        QCOMPARE(hierarchy.index(detail, colArt, parent).data().toString(), kind);
        QCOMPARE(hierarchy.index(detail, colAehnlichkeit, parent).data().toString(), similarity);
        Localizer().Initialise();
    }

    void detailColumnsSortAndFilterAsTheOthers()
    {
        TDupeListModel list;
        QList<TDupeRow> rows = DetailRows();
        // The appended copy of row 0 has no details, so it sorts as kind -1 and similarity -1.0.
        rows.append(SampleRows()[0]); // a pair without details sorts first
        list.SetRows(rows);
        TDupeListProxy proxy;
        proxy.SetListModel(&list);
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto column = [&proxy](int c) {
            QStringList texts;
            for (int row = 0; row < proxy.rowCount(); ++row)
                texts.append(proxy.index(row, c).data().toString());
            return texts;
        };
        // By kind from the closest copy to the farthest; equal kinds in record order.
        proxy.sort(colArt, Qt::AscendingOrder);
        // Kind values -1, 0, 1 and 2 give the empty row, then gleich and umbenannt, then the three
        // ähnlich pairs in record rows 0, 3 and 4, whose similarities are 89, 99 and 33.
        QCOMPARE(column(colArt), QStringList({"", "gleich", "umbenannt", "ähnlich", "ähnlich", "ähnlich"}));
        QCOMPARE(column(colAehnlichkeit), QStringList({"", "100 %", "100 %", "89 %", "99 %", "33 %"}));
        // By the similarity itself, not by its text ("100 %" before "33 %").
        proxy.sort(colAehnlichkeit, Qt::DescendingOrder);
        // Descending by the double puts the -1.0 of the pair without details last.
        QCOMPARE(column(colAehnlichkeit), QStringList({"100 %", "100 %", "99 %", "89 %", "33 %", ""}));

        // Similarity filters by the percentage shown; kind by its text.
        const struct {
            int column;
            const char* filter;
            QStringList kept;
        } filters[] = {
            {colAehnlichkeit, ">90", {"100 %", "100 %", "99 %"}},
            {colAehnlichkeit, "80-99", {"99 %", "89 %"}},
            {colAehnlichkeit, "89", {"89 %"}},
            {colAehnlichkeit, "9", {}},
            {colAehnlichkeit, "%", {"100 %", "100 %", "99 %", "89 %", "33 %"}},
            {colArt, "ÄHN", {"99 %", "89 %", "33 %"}},
            {colArt, "umbenannt", {"100 %"}},
        };
        // Each filter starts from none, while the similarity sort stays, so the kept rows come out
        // in descending order. "9" keeps nothing because it must equal a whole percentage, not one
        // of its digits. "%" is no number, so the text is searched and only the empty cell fails.
        // "ÄHN" finds "ähnlich" regardless of case.
        for (const auto& f : filters) {
            proxy.ClearColumnFilters();
            proxy.SetColumnFilter(f.column, QString::fromUtf8(f.filter));
            QCOMPARE(column(colAehnlichkeit), f.kept);
            // A filtered column shows its header in bold.
            QVERIFY(proxy.headerData(f.column, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
        }
    }

    void integersShowWithoutSignOrSeparators()
    {
        // "0;0": no decimals, no group separators, no minus sign.
        QCOMPARE(IntegerText(0), QStringLiteral("0"));
        QCOMPARE(IntegerText(123456), QStringLiteral("123456"));
        QCOMPARE(IntegerText(-17), QStringLiteral("17"));
        // The smallest int has no positive int counterpart, yet its full magnitude is expected as
        // text.
        QCOMPARE(IntegerText(std::numeric_limits<int>::min()), QStringLiteral("2147483648"));
    }

    void listHeadersAreTheGermanCaptions()
    {
        TDupeListModel model;
        const QStringList expected = {"#", "Anzahl", "Quelle", "Ziel", "Quelle von", "Quelle bis",
                                      "Ziel von", "Ziel bis", QString::fromUtf8("Länge")};
        // Only the columns below colCount are checked here.
        for (int column = 0; column < colCount; ++column)
            QCOMPARE(model.headerData(column, Qt::Horizontal).toString(), expected[column]);
    }

    void recordsAreFoundInRecordOrder()
    {
        TDupeListModel model;
        model.SetRows(SampleRows());
        // Indices come in record order: A1B2C3D4 sits at rows 1, 2 and 4.
        QCOMPARE(model.RowsWithCheckSum("A1B2C3D4"), QList<int>({1, 2, 4}));
        QCOMPARE(model.RowsWithCheckSum("0000BEEF"), QList<int>({0, 3}));
        QVERIFY(model.RowsWithCheckSum("FFFFFFFF").isEmpty());
        // c.pas and d.pas both start on line 3 of a group: each jump finds its own pair,
        // by both files and both line ranges.
        const QList<TDupeRow> rows = SampleRows();
        // Each pair finds its own index, rows 2 and 4 included, though they differ only in the
        // source file.
        for (int row = 0; row < rows.size(); ++row)
            QCOMPARE(model.FindRecord(rows[row]), row);
        TDupeRow other = rows[4];
        other.ZielFile = "/src/x.pas";
        // A change to one file or one line bound is enough for the lookup to return -1.
        QCOMPARE(model.FindRecord(other), -1);
        other = rows[2];
        other.QuelleBis = 8;
        QCOMPARE(model.FindRecord(other), -1);
        // New rows are looked up among themselves only.
        QList<TDupeRow> reversed = SampleRows();
        std::reverse(reversed.begin(), reversed.end());
        model.SetRows(reversed);
        // Reversed, the former rows 4, 2 and 1 now sit at 0, 2 and 3, so the lookup is rebuilt on
        // each SetRows.
        QCOMPARE(model.RowsWithCheckSum("A1B2C3D4"), QList<int>({0, 2, 3}));
        model.Clear();
        QVERIFY(model.RowsWithCheckSum("A1B2C3D4").isEmpty());
    }

    void hierarchyPassesTheTesterWhileDetailsAreFilled()
    {
        TDupeListModel list;
        list.SetRows(SampleRows());
        TDupeHierarchyModel model;
        // The tester fetches details while it handles a reset, before it
        // has noted the reset's end; so it watches between resets.
        model.SetGroups(SampleGroups(), &list);
        {
            QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
            // Filling group 1 before group 0 checks child inserts under a later group while an
            // earlier one is still empty.
            model.FillDetail(1);
            model.FillDetail(0);
        }
        // SetGroups resets the model, so the proxy below starts on groups that are not yet filled.
        model.SetGroups(SampleGroups(), &list);
        QSortFilterProxyModel proxy;
        proxy.setSortRole(TDupeHierarchyModel::SortRole);
        proxy.setSourceModel(&model);
        // Sorting before filling makes the detail rows arrive in an already sorted proxy. The
        // second sort then has to move them along with their group.
        proxy.sort(colLaenge, Qt::DescendingOrder);
        {
            QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
            model.FillDetail(1);
            proxy.sort(colAnzahl, Qt::AscendingOrder);
        }
        model.Clear();
        // A tester attached after Clear checks the empty model.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 0);
    }

    void groupRowsShowTheirThreeColumns()
    {
        TDupeListModel list;
        list.SetRows(SampleRows());
        TDupeHierarchyModel model;
        model.SetGroups(SampleGroups(), &list);
        QCOMPARE(model.rowCount(), 2);
        // A group row fills only #, Anzahl and Länge. Every other column is empty.
        const QStringList expected = {"0000BEEF", "3", "", "", "", "", "", "", "9"};
        for (int column = 0; column < colCount; ++column)
            QCOMPARE(model.index(0, column).data().toString(), expected[column]);
        // Länge sorts on the int 9, not on its text.
        QCOMPARE(model.index(0, colLaenge).data(TDupeHierarchyModel::SortRole), QVariant(9));
        QCOMPARE(model.headerData(colAnzahl, Qt::Horizontal).toString(), QStringLiteral("Anzahl"));
        QCOMPARE(model.headerData(colQuelle, Qt::Horizontal).toString(), QStringLiteral("Quelle"));
        QCOMPARE(model.FindGroup("A1B2C3D4"), 1);
        QCOMPARE(model.FindGroup("12345678"), -1);
        // With a checksum listed twice, FindGroup returns the first one, index 1 and not 2.
        model.SetGroups({{"12345678", 2, 4}, {"A1B2C3D4", 4, 5}, {"A1B2C3D4", 2, 3}}, &list);
        QCOMPARE(model.FindGroup("12345678"), 0);
        QCOMPARE(model.FindGroup("A1B2C3D4"), 1);
        QCOMPARE(model.FindGroup("0000BEEF"), -1);
    }

    void detailIsFilledOnFirstExpansionOnly()
    {
        TDupeListModel list;
        list.SetRows(SampleRows());
        TDupeHierarchyModel model;
        model.SetGroups(SampleGroups(), &list);
        // Counting rowsInserted shows that a group's details are inserted once only.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        const QModelIndex group = model.index(1, 0);

        // Before: expandable, but no rows yet.
        QVERIFY(model.hasChildren(group));
        QCOMPARE(model.rowCount(group), 0);
        QVERIFY(model.canFetchMore(group));

        model.fetchMore(group);
        // All three pairs arrive in a single insert.
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(model.rowCount(group), 3);
        QVERIFY(!model.canFetchMore(group));
        // Record order of the list: a, c, d.
        QCOMPARE(model.index(0, colQuelle, group).data().toString(), QStringLiteral("/src/a.pas"));
        QCOMPARE(model.index(1, colQuelle, group).data().toString(), QStringLiteral("/src/c.pas"));
        QCOMPARE(model.index(2, colQuelle, group).data().toString(), QStringLiteral("/src/d.pas"));
        // A detail row shows "Quelle" to "Länge" and keeps all nine values.
        const QModelIndex detail = model.index(1, colCheckSum, group);
        QVERIFY(TDupeHierarchyModel::IsDetail(detail));
        // Detail rows leave # and Anzahl empty because their group row shows them. DetailRow still
        // returns the full record.
        QCOMPARE(detail.data().toString(), QString());
        QCOMPARE(model.index(1, colAnzahl, group).data().toString(), QString());
        QCOMPARE(model.index(1, colZielBis, group).data().toString(), QStringLiteral("6"));
        QCOMPARE(model.DetailRow(detail).CheckSum, QStringLiteral("A1B2C3D4"));
        QCOMPARE(model.DetailRow(detail).Anzahl, 3);
        // FindDetail gives the position under the group, and -1 for a pair of another group.
        QCOMPARE(model.FindDetail(1, SampleRows()[2]), 1);
        QCOMPARE(model.FindDetail(1, SampleRows()[4]), 2);
        QCOMPARE(model.FindDetail(1, SampleRows()[0]), -1);

        // Again (collapse and expand): nothing more is inserted.
        model.FillDetail(1);
        model.fetchMore(group);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(model.rowCount(group), 3);

        // New groups: the details are built again.
        model.SetGroups(SampleGroups(), &list);
        QCOMPARE(model.rowCount(model.index(1, 0)), 0);
        model.FillDetail(1);
        // After the reset the group is built again, so a second insert is counted.
        QCOMPARE(inserted.count(), 2);
        QCOMPARE(model.rowCount(model.index(1, 0)), 3);
    }

    void detailsEqualAScanOfTheList()
    {
        // Many pairs over a few checksums, some checksums without group and
        // one group without pairs: every detail must be exactly the list rows
        // with its "#", in record order.
        QRandomGenerator random(4711);
        QList<TDupeRow> rows;
        for (int k = 0; k < 600; ++k) {
            // Checksums range over 0 to 39 as eight upper-case hex digits, so about fifteen pairs
            // share each one.
            const QString checkSum = QStringLiteral("%1").arg(random.bounded(40), 8, 16, QLatin1Char('0')).toUpper();
            // QuelleVon is k + 1, which differs for every pair, so comparing those lists compares
            // both which pairs were taken and their order.
            rows.append(Row(checkSum, 0, QStringLiteral("f%1.pas").arg(k % 7), QStringLiteral("g.pas"), k + 1,
                            k + 5, 1, 5));
        }
        QList<TDupeHierarchyModel::TGroup> groups;
        for (int c = 35; c < 45; ++c) // 40..44 have no pairs
            groups.append({QStringLiteral("%1").arg(c, 8, 16, QLatin1Char('0')).toUpper(), 2, 5});

        TDupeListModel list;
        list.SetRows(rows);
        TDupeHierarchyModel model;
        model.SetGroups(groups, &list);
        for (int g = 0; g < model.GroupCount(); ++g) {
            QList<int> scanned;
            for (int r = 0; r < rows.size(); ++r) {
                if (rows[r].CheckSum == groups[g].CheckSum)
                    scanned.append(rows[r].QuelleVon);
            }
            // Whether a group can expand must be known before filling, and must match whether any
            // pair carries its checksum.
            QCOMPARE(model.hasChildren(model.index(g, 0)), !scanned.isEmpty());
            model.FillDetail(g);
            QList<int> filled;
            for (int d = 0; d < model.DetailCount(g); ++d)
                filled.append(model.Detail(g, d).QuelleVon);
            QCOMPARE(filled, scanned);
        }
    }

    void groupsSortByLengthDescending()
    {
        TDupeListModel list;
        list.SetRows(SampleRows());
        TDupeHierarchyModel model;
        model.SetGroups({{"00000001", 2, 4}, {"00000002", 2, 12}, {"00000003", 2, 9}, {"00000004", 2, 10}}, &list);
        QSortFilterProxyModel proxy;
        proxy.setSortRole(TDupeHierarchyModel::SortRole);
        proxy.setSourceModel(&model);
        // The SortRole yields ints, so 12 comes before 10 and 9, where as texts "9" would lead.
        proxy.sort(colLaenge, Qt::DescendingOrder);
        QStringList order;
        for (int row = 0; row < proxy.rowCount(); ++row)
            order.append(proxy.index(row, colLaenge).data().toString());
        QCOMPARE(order, QStringList({"12", "10", "9", "4"}));
    }

    // The hierarchy's proxy compares group rows on their values; every column
    // and order must give the rows of a plain proxy on the model's data,
    // equal values in model order included.
    void hierarchyProxySortsAsThePlainProxy()
    {
        TDupeListModel list;
        list.SetRows(SampleRows());
        QList<TDupeHierarchyModel::TGroup> groups;
        // A fixed seed keeps the groups the same on every run.
        QRandomGenerator random(20261213);
        for (int g = 0; g < 400; ++g)
            groups.append({QString::number(random.bounded(40), 16).rightJustified(8, QLatin1Char(g % 2 ? 'a' : 'A')),
                           random.bounded(2, 6), random.bounded(4, 12)});
        // The last group matches list pairs, so the order of its details under both proxies is
        // compared as well.
        groups.append({QStringLiteral("A1B2C3D4"), 3, 5});
        TDupeHierarchyModel model;
        model.SetGroups(groups, &list);
        TDupeHierarchyProxy proxy;
        proxy.SetHierarchyModel(&model);
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSortFilterProxyModel plain;
        plain.setSortRole(TDupeHierarchyModel::SortRole);
        // The plain proxy compares texts without case, which the hierarchy proxy must reproduce,
        // ties included.
        plain.setSortCaseSensitivity(Qt::CaseInsensitive);
        plain.setSourceModel(&model);
        model.FillDetail(groups.size() - 1);
        // Maps each row of a proxy back to its model row, so that the two proxies can be compared
        // row by row.
        const auto order = [](const QSortFilterProxyModel& p, const QModelIndex& parent = {}) {
            QList<int> rows;
            for (int row = 0; row < p.rowCount(parent); ++row)
                rows.append(p.mapToSource(p.index(row, 0, parent)).row());
            return rows;
        };
        for (int column = 0; column < colCount; ++column)
            for (const Qt::SortOrder sortOrder : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                proxy.sort(column, sortOrder);
                plain.sort(column, sortOrder);
                QCOMPARE(order(proxy), order(plain));
                const QModelIndex last = model.index(groups.size() - 1, 0);
                QCOMPARE(order(proxy, proxy.mapFromSource(last)), order(plain, plain.mapFromSource(last)));
            }
    }

    void proxySortsNumbersByValueAndTextsWithoutCase()
    {
        TDupeListModel list;
        list.SetRows(SampleRows());
        TDupeListProxy proxy;
        proxy.SetListModel(&list);
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto column = [&proxy](int c) {
            QStringList texts;
            for (int row = 0; row < proxy.rowCount(); ++row)
                texts.append(proxy.index(row, c).data().toString());
            return texts;
        };
        proxy.sort(colQuelleVon, Qt::AscendingOrder);
        // Sorted by value, 100 comes last, where text order would put it second.
        QCOMPARE(column(colQuelleVon), QStringList({"2", "3", "3", "9", "100"}));
        // Equal values keep their record order (c before d).
        QCOMPARE(column(colQuelle)[1], QStringLiteral("/src/c.pas"));
        proxy.sort(colQuelle, Qt::AscendingOrder);
        // Without case, Z.pas comes last, where by code point it would come first.
        QCOMPARE(column(colQuelle),
                 QStringList({"/src/a.pas", "/src/b.pas", "/src/c.pas", "/src/d.pas", "/src/Z.pas"}));
    }

    void columnFiltersCombineAndIgnoreCase()
    {
        TDupeListModel list;
        list.SetRows(SampleRows());
        TDupeListProxy proxy;
        proxy.SetListModel(&list);
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy headerChanged(&proxy, &QAbstractItemModel::headerDataChanged);

        proxy.SetColumnFilter(colZiel, QStringLiteral("A.PAS"));
        // "A.PAS" matches the Ziel a.pas of the two pairs c and d, whatever the case.
        QCOMPARE(proxy.rowCount(), 2);
        // Setting a filter emits exactly one headerDataChanged, which lets views redraw the bold
        // header.
        QCOMPARE(headerChanged.count(), 1);
        QVERIFY(proxy.headerData(colZiel, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
        QVERIFY(!proxy.headerData(colQuelle, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
        QCOMPARE(proxy.headerData(colZiel, Qt::Horizontal).toString(), QStringLiteral("Ziel"));

        proxy.SetColumnFilter(colQuelle, QStringLiteral("d"));
        // Filters combine: of c.pas and d.pas, only d.pas contains "d".
        QCOMPARE(proxy.rowCount(), 1);
        QCOMPARE(proxy.index(0, colQuelle).data().toString(), QStringLiteral("/src/d.pas"));

        // Integer columns filter on their numbers: a number, a range or a bound, never
        // the digits within another number ("10" once found 100). Quelle von: 9, 2, 3, 100, 3.
        proxy.SetColumnFilter(colQuelle, QString());
        proxy.SetColumnFilter(colZiel, QString());
        const struct {
            const char* filter;
            QStringList kept;
        } numbers[] = {
            {"3", {"3", "3"}},         {"10", {}},          {"2-9", {"9", "2", "3", "3"}},
            {">50", {"100"}},          {"<3", {"2"}},       {" > 8 ", {"9", "100"}},
            {"9-2", {}},               {"1-", {}},          {"x", {}},
        };
        // The proxy is unsorted, so kept rows follow record order 9, 2, 3, 100, 3. A reversed
        // range, an open "1-" and text such as "x" keep nothing, and spaces around "> 8" are
        // ignored.
        for (const auto& c : numbers) {
            proxy.SetColumnFilter(colQuelleVon, QString::fromLatin1(c.filter));
            QStringList kept;
            for (int row = 0; row < proxy.rowCount(); ++row)
                kept.append(proxy.index(row, colQuelleVon).data().toString());
            QCOMPARE(kept, c.kept);
        }

        proxy.ClearColumnFilters();
        // ClearColumnFilters removes every filter at once and all five rows return.
        QCOMPARE(proxy.rowCount(), 5);
        QVERIFY(!proxy.HasColumnFilters());
    }
};

// QTEST_MAIN supplies main, creating the application object that fonts and models need and running
// each private slot. The moc include is required because the Q_OBJECT class is declared in this
// file.
QTEST_MAIN(TestModels)
#include "tst_models.moc"
