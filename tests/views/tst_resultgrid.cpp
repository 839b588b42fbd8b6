// SPDX-License-Identifier: GPL-3.0-or-later
// The result grid filled from real searches over small Pascal files: values,
// groups, sorting, lazy details, errors, navigation, menus, filters.

#include "tests/views/EditedCopyFiles.h"
#include "tests/views/ViewsTestFiles.h"
#include "engine/BlockGroups.h"
#include "engine/CheckSum.h"
#include "engine/Search.h"
#include "engine/TextFile.h"
#include "settings/LayoutClass.h"
#include "texts/Localizer.h"
#include "views/ColumnFilterPopup.h"
#include "views/DupeTreeView.h"
#include "views/FilterHeader.h"
#include "views/ResultGrid.h"
#include "views/SourceText.h"
#include "views/models/ListModel.h"
#include "views/models/ListProxy.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace {

// A finished search, with what the tests ask of it by position.
struct TSearched : tw::TSearchResult {
    // Exercises TResultGrid end to end: most tests run tw::RunSearch over small Pascal files
    // written into a temporary directory, fill a fresh grid with the result and check what its
    // flat list view and its grouped hierarchy view show. Fill always clears before FillGrid, and
    // the helpers read cells through each view's model, so row positions follow the order the view
    // shows rather than search order. Beyond values and grouping the tests drive the grid as a
    // user would, by clicks, double clicks, Ctrl-clicks that jump between the two views, context
    // menus, header filter buttons, shortcuts and resizing, and watch the signals it emits. Tests
    // that depend on geometry call Show first, and cleanup resets the localizer after the tests
    // that switch to English.
    int Count() const { return static_cast<int>(Entries.size()); }
    const tw::TDupeListEntry& Entry(int j) const { return Entries[static_cast<std::size_t>(j)]; }
};

TSearched Search(const QString& path)
{
    // Default options except the path; the observer is a local that nothing reads afterwards.
    tw::TSearchOptions options;
    options.Path = NativeFileName(path);
    tw::TSearchObserver quiet;
    // TSearched adds no fields, so the search result initialises its base directly.
    return TSearched{tw::RunSearch(options, quiet)};
}

// The texts a view shows in Column, top level, in view order.
QStringList ColumnTexts(const QTreeView* view, int column, const QModelIndex& parent = {})
{
    QStringList texts;
    // Reads through view->model(), so filtered rows are absent and the order is the view's current
    // sort.
    for (int row = 0; row < view->model()->rowCount(parent); ++row)
        texts.append(view->model()->index(row, column, parent).data().toString());
    return texts;
}

// The view row (of `view`'s model, top level) whose cell in `column` ends with `suffix`.
QModelIndex RowEndingWith(const QTreeView* view, int column, const QString& suffix, const QModelIndex& parent = {})
{
    const QAbstractItemModel* model = view->model();
    // Returns the first match in view order, or an invalid index when none matches; in m_small the
    // sources a.pas, c.pas and d.pas each start one row.
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, column, parent);
        if (index.data().toString().endsWith(suffix))
            return index;
    }
    return {};
}

bool IsShown(const QTreeView* view, const QModelIndex& index)
{
    // A row counts as shown when the centre of its rectangle lies inside the viewport; an invalid
    // index never does.
    return index.isValid() && view->viewport()->rect().contains(view->visualRect(index).center());
}

// Clicks as the window system delivers them: a second press before the double-click
// event, and with the right button the context menu request right after the press.
void PlatformClick(QWidget* widget, Qt::MouseButton button, const QPoint& pos, bool doubleClick)
{
    // Each press, first or second, carries its own context menu request for the right button, so a
    // right double click asks for the menu twice.
    const auto press = [&] {
        QTest::mousePress(widget, button, {}, pos);
        if (button == Qt::RightButton) {
            QContextMenuEvent request(QContextMenuEvent::Mouse, pos, widget->mapToGlobal(pos));
            QApplication::sendEvent(widget, &request);
        }
    };
    press();
    QTest::mouseRelease(widget, button, {}, pos);
    // A single click ends here; a double click goes on with a second press, only then the
    // double-click event, then the release.
    if (!doubleClick)
        return;
    press();
    // Sent directly, with the button as both the changing and the held button and no modifiers.
    QMouseEvent second(QEvent::MouseButtonDblClick, pos, widget->mapToGlobal(pos), button, button, {});
    QApplication::sendEvent(widget, &second);
    QTest::mouseRelease(widget, button, {}, pos);
}

void CtrlClick(QTreeView* view, const QModelIndex& index, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
{
    // Scrolled first, so visualRect gives a point inside the viewport even for a row that was out
    // of view; tests pass other modifiers to check they do not jump.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, view->visualRect(index).center());
}

} // namespace

class TestResultGrid : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_small; // a, b, c share block x (pairs a-b, c-a), d and e block y
    QString m_many;  // p and q share 40 different blocks of 4 lines
    // Rebuilt by init for every test and released in cleanup, so no test sees another's filters,
    // widths or expanded groups.
    std::unique_ptr<TResultGrid> m_grid;

    TResultGrid& Grid() { return *m_grid; }

    void Fill(const tw::TSearchResult& list)
    {
        // Clearing first lets a second Fill in the same test start from empty models; the empty
        // callback skips progress reports.
        m_grid->ClearGrid();
        m_grid->FillGrid(list, {});
    }

    bool Show()
    {
        // A fixed 900 by 260 window: the click, scroll and width tests rely on it, and 260 pixels
        // cannot show all 40 rows of m_many.
        m_grid->resize(900, 260);
        m_grid->show();
        // False when the window never gets exposed; callers turn that into a failure with QVERIFY.
        return QTest::qWaitForWindowExposed(m_grid.get());
    }

    QTreeView* List() { return m_grid->ListView(); }
    QTreeView* Master() { return m_grid->MasterView(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_small = m_dir.filePath(QStringLiteral("small"));
        WriteFile(m_dir, QStringLiteral("small/a.pas"), "implementation\n" + Code("x", 5));
        WriteFile(m_dir, QStringLiteral("small/b.pas"), "implementation\n" + Code("X", 5, "\t"));
        WriteFile(m_dir, QStringLiteral("small/c.pas"), "implementation\n\n" + Code("x", 5));
        WriteFile(m_dir, QStringLiteral("small/d.pas"), "implementation\n" + Code("y", 6));
        WriteFile(m_dir, QStringLiteral("small/e.pas"), "implementation\n" + Code("y", 6));

        m_many = m_dir.filePath(QStringLiteral("many"));
        QByteArray p = "implementation\n", q = "implementation\n";
        for (int k = 0; k < 40; ++k) {
            p += Code("b" + QByteArray::number(k) + "_", 4) + "p" + QByteArray::number(k) + ";\n";
            q += Code("b" + QByteArray::number(k) + "_", 4) + "q" + QByteArray::number(k) + ";\n";
        }
        WriteFile(m_dir, QStringLiteral("many/p.pas"), p);
        WriteFile(m_dir, QStringLiteral("many/q.pas"), q);
    }

    void init() { m_grid = std::make_unique<TResultGrid>(); }
    void cleanup()
    {
        m_grid.reset();
        // Back to the default language, so tests after an English one see the German captions
        // again.
        Localizer().Initialise();
    }

    void startsEmptyWithTheListInFront()
    {
        QCOMPARE(Grid().objectName(), QStringLiteral("cgDupe"));
        QCOMPARE(List()->objectName(), QStringLiteral("cgDupeTvDupe"));
        QCOMPARE(Master()->objectName(), QStringLiteral("cgDupeTvMain"));
        // Default captions are German and the list tab is in front.
        QCOMPARE(Grid().ActiveView(), List());
        QCOMPARE(Grid().Levels()->currentWidget()->objectName(), QStringLiteral("cgDupeLevelListe"));
        QCOMPARE(Grid().Levels()->widget(1)->objectName(), QStringLiteral("cgDupeLevelHierarchie"));
        QCOMPARE(Grid().Levels()->tabText(0), QStringLiteral("Liste"));
        QCOMPARE(Grid().Levels()->tabText(1), QStringLiteral("Hierarchisch"));
        QCOMPARE(List()->model()->rowCount(), 0);
        // The list is flat, read-only and keeps its column order.
        QVERIFY(!List()->rootIsDecorated());
        QCOMPARE(List()->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(!List()->header()->sectionsMovable());
    }

    void fillShowsEveryPairWithItsGroup()
    {
        TSearched list = Search(m_small);
        // Three pairs: a-b and c-a for block x, d-e for block y.
        QCOMPARE(list.Count(), 3);
        QList<int> progress;
        Grid().ClearGrid();
        // The callback gets each row index as FillGrid adds it, in search order.
        Grid().FillGrid(list, [&progress](int row) { progress.append(row); });
        QCOMPARE(progress, QList<int>({0, 1, 2}));

        // Record order follows the search; every value comes from its entry.
        const TDupeListModel* model = Grid().ListModel();
        // Checks the list's model for consistent indexes and signals from here to the end of the
        // test.
        QAbstractItemModelTester tester(List()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model->RowCount(), 3);
        for (int j = 0; j < list.Count(); ++j) {
            const tw::TDupeListEntry& entry = list.Entry(j);
            const TDupeRow& row = model->Row(j);
            // Entries from d or e hold block y, 6 lines in 2 files; the others block x, 5 lines in
            // 3 files.
            const bool blockY = entry.Source.FileName.ends_with("d.pas") || entry.Source.FileName.ends_with("e.pas");
            QCOMPARE(row.CheckSum, QString::fromStdString(tw::CheckSumText(entry.CheckSum)));
            QCOMPARE(row.Anzahl, blockY ? 2 : 3);
            QCOMPARE(row.Quelle, DisplayFileName(entry.Source.FileName));
            QCOMPARE(row.Ziel, DisplayFileName(entry.Dest.FileName));
            QCOMPARE(row.QuelleFile.toStdString(), entry.Source.FileName);
            QCOMPARE(row.ZielFile.toStdString(), entry.Dest.FileName);
            QCOMPARE(row.QuelleVon, entry.Source.FirstLine);
            QCOMPARE(row.QuelleBis, entry.Source.LastLine);
            QCOMPARE(row.ZielVon, entry.Dest.FirstLine);
            QCOMPARE(row.ZielBis, entry.Dest.LastLine);
            QCOMPARE(row.Laenge, blockY ? 6 : 5);
        }
        // Both x pairs carry the same "#"; c.pas starts one line later.
        const QModelIndex cRow = RowEndingWith(List(), colQuelle, "c.pas");
        QCOMPARE(cRow.siblingAtColumn(colQuelleVon).data().toString(), QStringLiteral("3"));
        QCOMPARE(cRow.siblingAtColumn(colCheckSum).data(),
                 RowEndingWith(List(), colQuelle, "a.pas").siblingAtColumn(colCheckSum).data());

        // Both views longest first.
        QCOMPARE(List()->header()->sortIndicatorSection(), int(colLaenge));
        // Descending by Länge puts the 6-line y pair before the two x pairs.
        QCOMPARE(List()->header()->sortIndicatorOrder(), Qt::DescendingOrder);
        QStringList lengths;
        for (int row = 0; row < 3; ++row)
            lengths.append(List()->model()->index(row, colLaenge).data().toString());
        QCOMPARE(lengths, QStringList({"6", "5", "5"}));
        // One group per block: y (6 lines, 2 files) first, then x (5 lines, 3 files) with its
        // pairs' checksum.
        QCOMPARE(Master()->model()->rowCount(), 2);
        QCOMPARE(Master()->header()->sortIndicatorSection(), int(colLaenge));
        QCOMPARE(Master()->model()->index(0, colLaenge).data().toString(), QStringLiteral("6"));
        QCOMPARE(Master()->model()->index(0, colAnzahl).data().toString(), QStringLiteral("2"));
        QCOMPARE(Master()->model()->index(1, colLaenge).data().toString(), QStringLiteral("5"));
        QCOMPARE(Master()->model()->index(1, colAnzahl).data().toString(), QStringLiteral("3"));
        QCOMPARE(Master()->model()->index(1, colCheckSum).data(), cRow.siblingAtColumn(colCheckSum).data());
    }

    void checkSumShowsEightUpperCaseDigits()
    {
        // A block whose checksum has a leading zero and a letter.
        QByteArray block;
        QString expected;
        // Tries names v0_, v1_ and so on until CheckSumText gives a leading zero and a letter A to
        // F; the loop ends only when such a block turns up.
        for (int k = 0; expected.isEmpty() || !expected.startsWith(u'0') || !expected.contains(QRegularExpression("[A-F]"));
             ++k) {
            block = Code("v" + QByteArray::number(k) + "_", 4);
            expected = QString::fromStdString(tw::CheckSumText(tw::TextCheckSum(block.toStdString())));
        }
        QTemporaryDir dir;
        // f.pas and g.pas hold the same block at different lines, so the search gives exactly one
        // pair.
        WriteFile(dir, QStringLiteral("f.pas"), "implementation\n" + block + "f;\n");
        WriteFile(dir, QStringLiteral("g.pas"), "implementation\ng;\n" + block);
        TSearched list = Search(dir.path());
        QCOMPARE(list.Count(), 1);
        Fill(list);
        // Both views show the checksum text as CheckSumText gives it, leading zero included.
        QCOMPARE(List()->model()->index(0, colCheckSum).data().toString(), expected);
        QCOMPARE(Master()->model()->index(0, colCheckSum).data().toString(), expected);
    }

    void detailIsFilledOnceUntilTheNextFill()
    {
        QVERIFY(Show());
        TSearched list = Search(m_small);
        Fill(list);
        Grid().ShowHierarchy();
        // rowsInserted counts fills of detail rows: the hierarchy adds them on expand, not at
        // Fill.
        QSignalSpy inserted(Grid().HierarchyModel(), &QAbstractItemModel::rowsInserted);
        // Row 1 is the x group, since the 6-line y group sorts first.
        const QModelIndex group = Master()->model()->index(1, 0); // the x group
        Master()->expand(group);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(Master()->model()->rowCount(group), 2); // pairs a-b and c-a
        const QString firstSource = Master()->model()->index(0, colQuelle, group).data().toString();
        // Detail rows leave # empty; only the group row shows it.
        QCOMPARE(Master()->model()->index(0, colCheckSum, group).data().toString(), QString());

        Master()->collapse(group);
        Master()->expand(group);
        // Collapsing and expanding again inserts nothing, and the rows keep their order.
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(Master()->model()->rowCount(group), 2); // pairs a-b and c-a
        QCOMPARE(Master()->model()->index(0, colQuelle, group).data().toString(), firstSource);

        // A new Fill drops the detail rows, and the next expand inserts them again.
        Fill(list);
        const QModelIndex again = Master()->model()->index(1, 0);
        QCOMPARE(Master()->model()->rowCount(again), 0);
        Master()->expand(again);
        QCOMPARE(inserted.count(), 2);
        QCOMPARE(Master()->model()->rowCount(again), 2);
    }

    void errorWhileAddingRowsKeepsTheRowsBefore()
    {
        TSearched list = Search(m_small);
        Grid().ClearGrid();
        // The callback throws at row 1 while the list is being filled.
        Grid().FillGrid(list, [](int row) {
            if (row == 1)
                throw std::runtime_error("stop");
        });
        // FillGrid must not let the exception out: rows 0 and 1 stay in the list while the
        // hierarchy stays empty.
        QCOMPARE(Grid().ListModel()->RowCount(), 2);
        QCOMPARE(Master()->model()->rowCount(), 0);
    }

    // "Art" and "Ähnlichkeit" show for a search for edited copies only; otherwise the grid
    // is as it always was.
    void detailColumnsShowForEditedCopiesOnly()
    {
        QVERIFY(Show());
        const QString edited = m_dir.filePath(QStringLiteral("edited"));
        WriteEditedCopies(edited);
        // Both views must agree, since their columns are shown and hidden together.
        const auto shown = [this](int column) {
            return !List()->isColumnHidden(column) && !Master()->isColumnHidden(column);
        };
        const auto hidden = [this](int column) {
            return List()->isColumnHidden(column) && Master()->isColumnHidden(column);
        };
        // Sum of the visible section widths in the list; after each Fill it must equal the
        // viewport width.
        const auto fill = [this] {
            int sum = 0;
            for (int column = 0; column < colGridCount; ++column)
                if (!List()->isColumnHidden(column))
                    sum += List()->header()->sectionSize(column);
            return sum;
        };
        QVERIFY(hidden(colArt) && hidden(colAehnlichkeit));
        // A plain Search of the same directory is a search of lines and carries no details.
        TSearched lines = Search(edited);
        Fill(lines);
        QVERIFY(!Grid().DetailColumnsShown());
        QVERIFY(hidden(colArt) && hidden(colAehnlichkeit));
        QCOMPARE(fill(), List()->viewport()->width());
        const int quelle = List()->header()->sectionSize(colQuelle);

        // With 1 gap line allowed the edited copies give three pairs, one exact and two similar.
        TSearched copies{SearchEditedCopies(edited, 1)};
        QCOMPARE(copies.Count(), 3);
        Fill(copies);
        QVERIFY(Grid().DetailColumnsShown());
        QVERIFY(shown(colArt) && shown(colAehnlichkeit));
        QTRY_COMPARE(fill(), List()->viewport()->width());
        // The two new columns take width from the others, so Quelle shrinks.
        QVERIFY(List()->header()->sectionSize(colQuelle) < quelle);
        // Ähnlichkeit is placed last on screen.
        QCOMPARE(List()->header()->visualIndex(colAehnlichkeit), colGridCount - 1);
        List()->sortByColumn(colQuelle, Qt::AscendingOrder);
        // Sorted by source name the pairs read similar, exact, similar, in German and with a space
        // before %.
        QCOMPARE(ColumnTexts(List(), colArt), QStringList({"ähnlich", "gleich", "ähnlich"}));
        QCOMPARE(ColumnTexts(List(), colAehnlichkeit), QStringList({"89 %", "100 %", "89 %"}));
        QCOMPARE(List()->model()->headerData(colArt, Qt::Horizontal).toString(), QStringLiteral("Art"));
        QCOMPARE(Master()->model()->headerData(colAehnlichkeit, Qt::Horizontal).toString(), QStringLiteral("Ähnlichkeit"));
        // The hierarchy's pairs too, under their group.
        const QModelIndex group = RowEndingWith(Master(), colAnzahl, QStringLiteral("3")).siblingAtColumn(colCheckSum);
        QVERIFY(group.isValid());
        Master()->expand(group);
        QCOMPARE(ColumnTexts(Master(), colArt, group), QStringList({"ähnlich", "ähnlich"}));
        QCOMPARE(group.siblingAtColumn(colArt).data().toString(), QString());

        // Filtered and sorted as the other columns.
        Grid().ListProxy()->SetColumnFilter(colAehnlichkeit, QStringLiteral("<90"));
        QCOMPARE(List()->model()->rowCount(), 2);
        Grid().ListProxy()->SetColumnFilter(colAehnlichkeit, QString());
        // Matching ignores case: "GLEICH" finds the one exact pair, whose destination is c.pas.
        Grid().ListProxy()->SetColumnFilter(colArt, QStringLiteral("GLEICH"));
        QCOMPARE(ColumnTexts(List(), colQuelle).size(), 1);
        QVERIFY(ColumnTexts(List(), colZiel).first().endsWith(QStringLiteral("c.pas")));
        QVERIFY(Grid().ListHeader()->IsFiltered(colArt));

        // A search of lines hides them again, and their filters go with them.
        Fill(lines);
        QVERIFY(hidden(colArt) && hidden(colAehnlichkeit));
        QVERIFY(!Grid().ListProxy()->HasColumnFilters());
        QCOMPARE(List()->model()->rowCount(), lines.Count());
        QTRY_COMPARE(fill(), List()->viewport()->width());
        QCOMPARE(List()->header()->sectionSize(colQuelle), quelle);

        // In English.
        Fill(copies);
        // SwitchTo posts LanguageChange; sending the posted events delivers it before the checks.
        QVERIFY(Localizer().SwitchTo(QStringLiteral("EN")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(List()->model()->headerData(colArt, Qt::Horizontal).toString(), QStringLiteral("Kind"));
        QCOMPARE(List()->model()->headerData(colAehnlichkeit, Qt::Horizontal).toString(), QStringLiteral("Similarity"));
        List()->sortByColumn(colArt, Qt::AscendingOrder);
        QCOMPARE(ColumnTexts(List(), colArt), QStringList({"exact", "similar", "similar"}));
        // English has no space before %.
        QCOMPARE(ColumnTexts(List(), colAehnlichkeit), QStringList({"100%", "89%", "89%"}));
        // The Ähnlichkeit section stays wider than its English caption.
        for (QTreeView* view : {List(), Master()})
            QVERIFY(view->header()->sectionSize(colAehnlichkeit)
                    > view->header()->fontMetrics().horizontalAdvance(QStringLiteral("Similarity")));
    }

    void focusedPairGoesToThePreview()
    {
        TSearched list = Search(m_small);
        Fill(list);
        QSignalSpy preview(&Grid(), &TResultGrid::PreviewRequested);
        const QModelIndex cRow = RowEndingWith(List(), colQuelle, "c.pas");
        // Setting the current cell emits PreviewRequested with the source bytes, first and last
        // source line, then the same three for the destination.
        List()->setCurrentIndex(cRow.siblingAtColumn(colZiel));
        QCOMPARE(preview.count(), 1);
        QCOMPARE(preview[0][0].toByteArray(), FileBytes(cRow.data().toString()));
        QCOMPARE(preview[0][1].toInt(), 3);
        QCOMPARE(preview[0][2].toInt(), 7);
        // The destination side follows, for the marks of an edited copy.
        QCOMPARE(preview[0][3].toByteArray(), FileBytes(cRow.siblingAtColumn(colZiel).data().toString()));
        QCOMPARE(preview[0][4].toInt(), cRow.siblingAtColumn(colZielVon).data().toInt());
        QCOMPARE(preview[0][5].toInt(), cRow.siblingAtColumn(colZielBis).data().toInt());
        // Another column of the same row is the same pair.
        List()->setCurrentIndex(cRow.siblingAtColumn(colLaenge));
        // Moving within the same row emits nothing new.
        QCOMPARE(preview.count(), 1);

        // In the hierarchy only detail rows are pairs.
        const QModelIndex group = Master()->model()->index(1, 0);
        // A group row is no pair, so no preview.
        Master()->setCurrentIndex(group);
        QCOMPARE(preview.count(), 1);
        Master()->expand(group);
        Master()->setCurrentIndex(Master()->model()->index(0, colQuelle, group));
        QCOMPARE(preview.count(), 2);
        QCOMPARE(preview[1][0].toByteArray(), FileBytes(Master()->model()->index(0, colQuelle, group).data().toString()));
    }

    void doubleClickOpensTheComparisonOnlyWithoutModifiers_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("opens");
        QTest::newRow("plain") << Qt::LeftButton << Qt::KeyboardModifiers() << true;
        QTest::newRow("Ctrl") << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
        QTest::newRow("Shift") << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
        QTest::newRow("Alt") << Qt::LeftButton << Qt::KeyboardModifiers(Qt::AltModifier) << false;
        QTest::newRow("right button") << Qt::RightButton << Qt::KeyboardModifiers() << false;
    }

    void doubleClickOpensTheComparisonOnlyWithoutModifiers()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, opens);
        QVERIFY(Show());
        TSearched list = Search(m_small);
        Fill(list);
        QSignalSpy compare(&Grid(), &TResultGrid::CompareRequested);
        const QModelIndex cRow = RowEndingWith(List(), colQuelle, "c.pas");
        // Only a plain left double click asks for the comparison; any modifier or the right button
        // does not.
        QTest::mouseDClick(List()->viewport(), button, modifiers, List()->visualRect(cRow.siblingAtColumn(colZiel)).center());
        QCOMPARE(compare.count(), opens ? 1 : 0);
        // A double click never switches views, whatever the modifiers.
        QCOMPARE(Grid().ActiveView(), List());
        if (!opens)
            return;
        // CompareRequested orders its values unlike PreviewRequested: both files' bytes, then
        // source first, destination first, source last, destination last line.
        const QVariantList expected = {FileBytes(cRow.data().toString()),
                                       FileBytes(cRow.siblingAtColumn(colZiel).data().toString()), 3,
                                       cRow.siblingAtColumn(colZielVon).data().toInt(), 7,
                                       cRow.siblingAtColumn(colZielBis).data().toInt()};
        QCOMPARE(compare[0], expected);

        // A detail row opens it the same way; a group row does not.
        Grid().ShowHierarchy();
        const QModelIndex group = Master()->model()->index(1, 0);
        // A double click on a group row only toggles it.
        QTest::mouseDClick(Master()->viewport(), Qt::LeftButton, {}, Master()->visualRect(group).center());
        QCOMPARE(compare.count(), 1);
        Master()->expand(group);
        const QModelIndex detail = RowEndingWith(Master(), colQuelle, "c.pas", group);
        QTest::mouseDClick(Master()->viewport(), Qt::LeftButton, {}, Master()->visualRect(detail).center());
        QCOMPARE(compare.count(), 2);
        QCOMPARE(compare[1], expected);
    }

    void ctrlClickJumpsFromListToHierarchyAndBack()
    {
        QVERIFY(Show());
        TSearched list = Search(m_small);
        Fill(list);
        const QModelIndex cRow = RowEndingWith(List(), colQuelle, "c.pas");
        const QString checkSum = cRow.siblingAtColumn(colCheckSum).data().toString();

        // Ctrl-click in the list shows the hierarchy with that pair's detail row current, its
        // group expanded and the row scrolled into view.
        CtrlClick(List(), cRow.siblingAtColumn(colZiel));
        QCOMPARE(Grid().ActiveView(), Master());
        const QModelIndex detail = Master()->currentIndex();
        const TDupeRow* pair = Grid().PairAt(Master(), detail);
        QVERIFY(pair);
        QVERIFY(pair->Quelle.endsWith("c.pas"));
        QCOMPARE(pair->QuelleVon, 3);
        QVERIFY(Master()->isExpanded(detail.parent()));
        QCOMPARE(detail.parent().siblingAtColumn(colCheckSum).data().toString(), checkSum);
        QVERIFY(IsShown(Master(), detail));

        // Back from the detail row to the list row.
        List()->setCurrentIndex(List()->model()->index(0, 0));
        CtrlClick(Master(), detail);
        QCOMPARE(Grid().ActiveView(), List());
        QCOMPARE(List()->currentIndex().siblingAtColumn(colQuelle), cRow);
    }

    // Two pairs of one group that start on the same line (a.pas and c.pas hold the block
    // at the same lines): each jump, both ways, lands on its very pair.
    void jumpsFindTheVeryPairWhenTwoStartOnTheSameLine()
    {
        QVERIFY(Show());
        QTemporaryDir dir;
        for (const char* name : {"a.pas", "b.pas", "c.pas"})
            WriteFile(dir, QString::fromLatin1(name), "implementation\n" + Code("x", 5));
        TSearched list = Search(dir.path());
        QCOMPARE(list.Count(), 2);
        QCOMPARE(list.Entry(0).Source.FirstLine, list.Entry(1).Source.FirstLine);
        QCOMPARE(list.Entry(0).CheckSum, list.Entry(1).CheckSum);
        Fill(list);
        for (const char* source : {"a.pas", "c.pas"}) {
            const QModelIndex row = RowEndingWith(List(), colQuelle, QString::fromLatin1(source));
            // Kept by value, to compare against after the jumps.
            const TDupeRow listPair = *Grid().PairAt(List(), row);
            List()->setFocus();
            List()->setCurrentIndex(row);
            // Focus is set on the view to jump from before each meSynchClick: the list here, the
            // hierarchy below.
            Grid().meSynchClick();
            QCOMPARE(Grid().ActiveView(), Master());
            const TDupeRow* detailPair = Grid().PairAt(Master(), Master()->currentIndex());
            QVERIFY(detailPair);
            QVERIFY2(detailPair->SamePair(listPair), source);

            // And back, from that detail row, with the other pair focused in the list.
            List()->setCurrentIndex(RowEndingWith(List(), colQuelle, QString::fromLatin1(source) == QStringLiteral("a.pas")
                                                                          ? QStringLiteral("c.pas")
                                                                          : QStringLiteral("a.pas")));
            // The list's current row was moved to the other pair, so landing on listPair shows the
            // jump back matched the detail row itself.
            Master()->setFocus();
            Grid().meSynchClick();
            QCOMPARE(Grid().ActiveView(), List());
            QVERIFY2(Grid().PairAt(List(), List()->currentIndex())->SamePair(listPair), source);
        }
    }

    void onlyCtrlAloneJumps_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("jumps");
        QTest::newRow("Ctrl") << Qt::KeyboardModifiers(Qt::ControlModifier) << true;
        QTest::newRow("plain") << Qt::KeyboardModifiers() << false;
        QTest::newRow("Ctrl+Shift") << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier) << false;
        QTest::newRow("Ctrl+Alt") << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier) << false;
    }

    void onlyCtrlAloneJumps()
    {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, jumps);
        QVERIFY(Show());
        TSearched list = Search(m_small);
        Fill(list);
        // Row 1 of the list; only Ctrl alone switches to the hierarchy.
        CtrlClick(List(), List()->model()->index(1, colQuelle), modifiers);
        QCOMPARE(Grid().ActiveView() == Master(), jumps);

        // A group row never jumps back.
        Grid().ShowHierarchy();
        // Row 0 of the hierarchy is a group: even with Ctrl alone the hierarchy stays active.
        CtrlClick(Master(), Master()->model()->index(0, colCheckSum), modifiers);
        QCOMPARE(Grid().ActiveView(), Master());
    }

    void jumpFindsARowOutOfViewAndScrollsToIt()
    {
        QVERIFY(Show());
        TSearched list = Search(m_many);
        // 40 rows do not fit the 260-pixel window.
        QCOMPARE(list.Count(), 40);
        Fill(list);
        // Row 39 is out of view until CtrlClick scrolls to it.
        const QModelIndex last = List()->model()->index(39, colQuelleVon);
        CtrlClick(List(), last);
        const QModelIndex detail = Master()->currentIndex();
        QVERIFY(Grid().PairAt(Master(), detail));
        // The detail row is the same pair, told by its source start, and the hierarchy scrolled to
        // show it.
        QCOMPARE(Grid().PairAt(Master(), detail)->QuelleVon, last.data().toInt());
        QVERIFY(IsShown(Master(), detail));

        // Scrolled back to the top, so the jump back must scroll to row 39 itself.
        List()->scrollToTop();
        QVERIFY(!IsShown(List(), last));
        CtrlClick(Master(), detail);
        QCOMPARE(Grid().ActiveView(), List());
        QCOMPARE(List()->currentIndex().row(), 39);
        QVERIFY(IsShown(List(), List()->currentIndex()));
    }

    void jumpToAFilteredListRowShowsAllRowsAgain()
    {
        QVERIFY(Show());
        TSearched list = Search(m_small);
        Fill(list);
        Grid().ShowHierarchy();
        const QModelIndex group = Master()->model()->index(1, 0);
        Master()->expand(group);
        const QModelIndex detail = RowEndingWith(Master(), colQuelle, "c.pas", group);
        // Only d.pas's pair remains, hiding the c.pas pair.
        Grid().ListProxy()->SetColumnFilter(colQuelle, QStringLiteral("d.pas"));
        QCOMPARE(List()->model()->rowCount(), 1);
        CtrlClick(Master(), detail);
        QCOMPARE(Grid().ActiveView(), List());
        // The one filter hid the target, so it is removed and all rows show again.
        QVERIFY(!Grid().ListProxy()->HasColumnFilters());
        QVERIFY(List()->currentIndex().siblingAtColumn(colQuelle).data().toString().endsWith("c.pas"));
    }

    void jumpRemovesOnlyTheFiltersThatHideItsTarget()
    {
        QVERIFY(Show());
        TSearched list = Search(m_small);
        Fill(list);
        Grid().ShowHierarchy();
        const QModelIndex group = Master()->model()->index(1, 0); // the x group, 5 lines
        Master()->expand(group);
        const QModelIndex detail = RowEndingWith(Master(), colQuelle, "c.pas", group);
        // "Länge" 6 and "Quelle von" 2 hide the pair from c.pas (5 lines from line 3);
        // "Ziel" and "#" do not.
        TDupeListProxy* proxy = Grid().ListProxy();
        const QString checkSum = group.siblingAtColumn(colCheckSum).data().toString();
        // Länge 6 and Quelle von 2 exclude c.pas's pair, ".PAS" matches every name ignoring case,
        // and the first three checksum digits match the x group; together they leave no row.
        proxy->SetColumnFilter(colLaenge, QStringLiteral("6"));
        proxy->SetColumnFilter(colZiel, QStringLiteral(".PAS"));
        proxy->SetColumnFilter(colQuelleVon, QStringLiteral("2"));
        proxy->SetColumnFilter(colCheckSum, checkSum.left(3));
        QCOMPARE(List()->model()->rowCount(), 0);
        QSignalSpy cleared(&Grid(), &TResultGrid::FiltersCleared);

        CtrlClick(Master(), detail);
        QCOMPARE(Grid().ActiveView(), List());
        QVERIFY(List()->currentIndex().siblingAtColumn(colQuelle).data().toString().endsWith("c.pas"));
        // Only Länge and Quelle von are dropped; the other two keep their text.
        QCOMPARE(proxy->FilteredColumns(), QList<int>({colCheckSum, colZiel}));
        QCOMPARE(proxy->ColumnFilter(colZiel), QStringLiteral(".PAS"));
        QCOMPARE(cleared.count(), 1);
        // FiltersCleared lists the captions of the removed columns in column order.
        QCOMPARE(cleared[0][0].toStringList(), QStringList({"Quelle von", "Länge"}));

        // A target the filters let through changes none of them.
        CtrlClick(Master(), detail);
        // The second jump's target passes the remaining filters, so neither filters nor signal
        // change.
        QCOMPARE(proxy->FilteredColumns(), QList<int>({colCheckSum, colZiel}));
        QCOMPARE(cleared.count(), 1);
    }

    void popupMenuDependsOnViewAndPlace()
    {
        QVERIFY(Show());
        TSearched list = Search(m_small);
        Fill(list);
        const QPoint listCell = List()->visualRect(List()->model()->index(0, colZiel)).center();
        // A list cell gives pmuList; the empty space below the three rows gives no menu.
        QCOMPARE(Grid().MenuAt(List(), listCell)->objectName(), QStringLiteral("pmuList"));
        QCOMPARE(Grid().MenuAt(List(), QPoint(5, List()->viewport()->height() - 3)), nullptr);

        Grid().ShowHierarchy();
        const QModelIndex group = Master()->model()->index(1, 0);
        Master()->expand(group);
        // x=3 lies left of the # text, on the group's expand button in the first column.
        const QRect groupFirst = Master()->visualRect(group);
        // The expand button left of the "#" text, and the "#" cell itself.
        QCOMPARE(Grid().MenuAt(Master(), QPoint(3, groupFirst.center().y()))->objectName(), QStringLiteral("pmuTreeMain"));
        QCOMPARE(Grid().MenuAt(Master(), groupFirst.center())->objectName(), QStringLiteral("pmuTreeMain"));
        // Other cells of a group row give no menu; a detail row gives pmuTreeSub.
        QCOMPARE(Grid().MenuAt(Master(), Master()->visualRect(group.siblingAtColumn(colLaenge)).center()), nullptr);
        const QModelIndex detail = Master()->model()->index(0, colZiel, group);
        QCOMPARE(Grid().MenuAt(Master(), Master()->visualRect(detail).center())->objectName(), QStringLiteral("pmuTreeSub"));
    }

    void onlyTheLeftButtonOpensAGroup_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<bool>("onExpandButton");
        QTest::addColumn<bool>("opens");
        QTest::newRow("left on the expand button") << Qt::LeftButton << false << true << true;
        QTest::newRow("left double click on the group") << Qt::LeftButton << true << false << true;
        QTest::newRow("right on the expand button") << Qt::RightButton << false << true << false;
        QTest::newRow("middle on the expand button") << Qt::MiddleButton << false << true << false;
        QTest::newRow("right double click on the expand button") << Qt::RightButton << true << true << false;
        QTest::newRow("right double click on the group") << Qt::RightButton << true << false << false;
    }

    void onlyTheLeftButtonOpensAGroup()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, doubleClick);
        QFETCH(bool, onExpandButton);
        QFETCH(bool, opens);
        QVERIFY(Show());
        TSearched list = Search(m_small);
        Fill(list);
        Grid().ShowHierarchy();
        const QModelIndex group = Master()->model()->index(1, 0);
        const QRect cell = Master()->visualRect(group);
        // Half an indentation left of the group's cell hits its expand button.
        const QPoint where = onExpandButton ? QPoint(cell.left() - Master()->indentation() / 2, cell.center().y())
                                            : cell.center();
        PlatformClick(Master()->viewport(), button, where, doubleClick);
        // Only the left button expands, by a click on the button or a double click on the row.
        QCOMPARE(Master()->isExpanded(group), opens);
        // The right button brings up the group's menu and no more.
        auto* menu = Grid().findChild<QMenu*>("pmuTreeMain");
        // A right click opens the group menu without expanding; it is closed so no menu stays open
        // afterwards.
        QCOMPARE(menu->isVisible(), button == Qt::RightButton);
        menu->close();
    }

    void popupMenusHoldTheirItems()
    {
        // Each command with the shortcut the menu shows beside it.
        const auto items = [this](const char* menuName) {
            QStringList names;
            const auto* menu = Grid().findChild<QMenu*>(menuName);
            for (const QAction* action : menu->actions())
                names.append(action->isSeparator() ? QStringLiteral("-")
                                                    : action->objectName() + u'=' + action->text() + u' '
                                     + action->shortcut().toString(QKeySequence::PortableText));
            return names;
        };
        // Each entry reads objectName=text shortcut in portable form, "-" for a separator; order
        // and German texts are fixed.
        QCOMPARE(items("pmuList"),
                 QStringList({"meShowDupes=Duplikate anzeigen Return", "meSynch=Hierarchie anzeigen Ctrl+H",
                              "meOpenInEditor=Im Editor öffnen Ctrl+E", "-", "meFilterColumn=Spalte filtern... Ctrl+F",
                              "meClearFilters=Alle Filter entfernen Ctrl+Shift+F", "-",
                              "meExportnachExcel=Export nach Excel Ctrl+S", "meSaveReport=Bericht speichern... Ctrl+Shift+S",
                              "-", "meMarkKnown=Als bekannt markieren Ctrl+K", "meShowKnown=Bekannte anzeigen Ctrl+Shift+K"}));
        QCOMPARE(items("pmuTreeMain"), QStringList({"meTreeExpand=Aufklappen Ctrl++", "meTreeCollapse=Zuklappen Ctrl+-",
                                                     "-", "meMarkKnownTree=Als bekannt markieren Ctrl+K"}));
        QCOMPARE(items("pmuTreeSub"), QStringList({"meShowDupeSub=Duplikate anzeigen Return",
                                                    "meShowList=Liste anzeigen Ctrl+L",
                                                    "meOpenInEditorSub=Im Editor öffnen Ctrl+E", "-",
                                                    "meMarkKnownTree=Als bekannt markieren Ctrl+K"}));
        // Each pair menu marks the comparison as its default action.
        QCOMPARE(Grid().findChild<QMenu*>("pmuList")->defaultAction()->objectName(), QStringLiteral("meShowDupes"));
        QCOMPARE(Grid().findChild<QMenu*>("pmuTreeSub")->defaultAction()->objectName(), QStringLiteral("meShowDupeSub"));
    }

    void listMenuActionsWorkOnTheFocusedPair()
    {
        QVERIFY(Show());
        TSearched list = Search(m_small);
        Fill(list);
        QSignalSpy compare(&Grid(), &TResultGrid::CompareRequested);
        QSignalSpy exportRequested(&Grid(), &TResultGrid::ExportRequested);
        // Actions are found by objectName and triggered directly, as the menus would.
        const auto trigger = [this](const char* name) { Grid().findChild<QAction*>(name)->trigger(); };

        // No focused cell: nothing.
        trigger("meShowDupes");
        trigger("meSynch");
        QCOMPARE(compare.count(), 0);
        QCOMPARE(Grid().ActiveView(), List());

        const QModelIndex cRow = RowEndingWith(List(), colQuelle, "c.pas");
        List()->setCurrentIndex(cRow);
        trigger("meShowDupes");
        QCOMPARE(compare.count(), 1);
        QCOMPARE(compare[0][0].toByteArray(), FileBytes(cRow.data().toString()));
        // Export is requested once, with a row focused.
        trigger("meExportnachExcel");
        QCOMPARE(exportRequested.count(), 1);

        trigger("meSynch");
        QCOMPARE(Grid().ActiveView(), Master());
        const QModelIndex detail = Master()->currentIndex();
        QVERIFY(Grid().PairAt(Master(), detail));
        QCOMPARE(Grid().PairAt(Master(), detail)->Quelle, cRow.data().toString());

        // From the detail row the comparison request matches the list row's exactly.
        trigger("meShowDupeSub");
        QCOMPARE(compare.count(), 2);
        QCOMPARE(compare[1], compare[0]);
        trigger("meShowList");
        QCOMPARE(Grid().ActiveView(), List());
        QCOMPARE(List()->currentIndex().siblingAtColumn(colQuelle), cRow);
    }

    void expandAndCollapseAllGroups()
    {
        QVERIFY(Show());
        TSearched list = Search(m_many);
        Fill(list);
        Grid().ShowHierarchy();
        // Every group opens, each holding the single p-q pair of its block.
        Grid().findChild<QAction*>("meTreeExpand")->trigger();
        const QAbstractItemModel* model = Master()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            QVERIFY(Master()->isExpanded(model->index(row, 0)));
            QCOMPARE(model->rowCount(model->index(row, 0)), 1);
        }
        Grid().findChild<QAction*>("meTreeCollapse")->trigger();
        for (int row = 0; row < model->rowCount(); ++row)
            QVERIFY(!Master()->isExpanded(model->index(row, 0)));
    }

    void headerOpensTheColumnFilter()
    {
        QVERIFY(Show());
        TSearched list = Search(m_small);
        Fill(list);
        QHeaderView* header = List()->header();
        // A header context request over Ziel opens the filter popup for that column.
        emit header->customContextMenuRequested(QPoint(header->sectionViewportPosition(colZiel) + 5, 5));
        TColumnFilterPopup* popup = Grid().FilterPopup();
        QCOMPARE(popup->Column(), int(colZiel));
        // Matching ignores case and takes any part of the text: only pair c-a ends in a.pas.
        popup->Editor()->setText(QStringLiteral("A.PAS")); // only pair c-a ends in a.pas
        popup->close();
        QCOMPARE(List()->model()->rowCount(), 1);
        // A filtered column's caption turns bold.
        QVERIFY(List()->model()->headerData(colZiel, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());

        // Reopened, it shows the filter; clearing the text removes it.
        emit header->customContextMenuRequested(QPoint(header->sectionViewportPosition(colZiel) + 5, 5));
        QCOMPARE(popup->Editor()->text(), QStringLiteral("A.PAS"));
        popup->Editor()->clear();
        popup->close();
        // Emptying the text removes the filter, so all three rows return.
        QCOMPARE(List()->model()->rowCount(), 3);
    }

    void headerFilterButtonsShowOnHoverAndOnFilteredColumns()
    {
        QVERIFY(Show());
        TSearched list = Search(m_small);
        Fill(list);
        TFilterHeader* header = Grid().ListHeader();
        const auto shown = [header] {
            QList<int> columns;
            for (int column = 0; column < colCount; ++column)
                if (header->IsButtonShown(column))
                    columns.append(column);
            return columns;
        };
        QCOMPARE(shown(), QList<int>());
        const QPoint overZiel(header->sectionViewportPosition(colZiel) + 10, header->height() / 2);
        QTest::mouseMove(header->viewport(), overZiel);
        // Hovering shows the button of the section under the mouse; QTRY waits for it to appear.
        QTRY_COMPARE(shown(), QList<int>({colZiel}));
        // Drawn, too: the funnel's ink in the button's place.
        const auto inkIn = [header](int column) {
            // Counts pixels darker than lightness 128 inside the button's place in a fresh grab: a
            // drawn funnel leaves more than 10, an empty place none.
            const QImage image = header->viewport()->grab().toImage();
            const QRect button = header->ButtonRect(column);
            int dark = 0;
            for (int y = button.top(); y <= button.bottom(); ++y)
                for (int x = button.left(); x <= button.right(); ++x)
                    dark += QColor(image.pixel(x, y)).lightness() < 128 ? 1 : 0;
            return dark;
        };
        QVERIFY(inkIn(colZiel) > 10);
        QCOMPARE(inkIn(colQuelle), 0);
        // A filtered column keeps its button without hover.
        Grid().ListProxy()->SetColumnFilter(colQuelle, QStringLiteral("pas"));
        QCOMPARE(shown(), QList<int>({colQuelle, colZiel}));
        QEvent leave(QEvent::Leave);
        // Leaving the header hides the hover button but not the filtered one.
        QApplication::sendEvent(header->viewport(), &leave);
        QCOMPARE(shown(), QList<int>({colQuelle}));
        QVERIFY(inkIn(colQuelle) > 10);
        QCOMPARE(inkIn(colZiel), 0);
        // Every section is wide enough for its button at the design widths.
        for (int column = 0; column < colCount; ++column)
            QVERIFY(!header->ButtonRect(column).isEmpty());
    }

    void headerFilterButtonOpensTheFilterInsteadOfSorting()
    {
        QVERIFY(Show());
        TSearched list = Search(m_small);
        Fill(list);
        TFilterHeader* header = Grid().ListHeader();
        QCOMPARE(header->sortIndicatorSection(), int(colLaenge));
        const QPoint button = header->ButtonRect(colZiel).center();
        // The move shows the button first, so the click lands on it.
        QTest::mouseMove(header->viewport(), button);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, button);
        TColumnFilterPopup* popup = Grid().FilterPopup();
        QVERIFY(popup->isVisible());
        QCOMPARE(popup->Column(), int(colZiel));
        QCOMPARE(popup->Caption()->text(), QStringLiteral("Ziel"));
        // The button click leaves sorting alone: Länge stays the sort column.
        QCOMPARE(header->sortIndicatorSection(), int(colLaenge));
        popup->close();

        // The caption still sorts.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(colZiel) + 8, 5));
        // A click 8 pixels into the caption sorts by Ziel and opens no popup.
        QVERIFY(!popup->isVisible());
        QCOMPARE(header->sortIndicatorSection(), int(colZiel));
    }

    void filterPopupClearsEveryFilter()
    {
        QVERIFY(Show());
        TSearched list = Search(m_small);
        Fill(list);
        TDupeListProxy* proxy = Grid().ListProxy();
        proxy->SetColumnFilter(colQuelle, QStringLiteral("a.pas"));
        proxy->SetColumnFilter(colLaenge, QStringLiteral("5"));
        QCOMPARE(List()->model()->rowCount(), 1);
        // The popup opens on Ziel, yet its clear action removes the Quelle and Länge filters too.
        Grid().OpenFilter(colZiel);
        TColumnFilterPopup* popup = Grid().FilterPopup();
        QAction* clear = nullptr;
        for (QAction* action : popup->actions())
            if (action->objectName() == QStringLiteral("meClearFilters"))
                clear = action;
        QVERIFY(clear);
        // Enabled only while some filter exists, so clearing turns it off.
        QVERIFY(clear->isEnabled());
        clear->trigger();
        QVERIFY(!proxy->HasColumnFilters());
        QCOMPARE(List()->model()->rowCount(), 3);
        QVERIFY(!clear->isEnabled());
    }

    void menuCommandsWorkByTheirShortcuts()
    {
        QVERIFY(Show());
        // Shortcuts reach an active window only, so the test waits for activation.
        QApplication::setActiveWindow(m_grid.get());
        QVERIFY(QTest::qWaitForWindowActive(m_grid.get()));
        TSearched list = Search(m_small);
        Fill(list);
        QSignalSpy compare(&Grid(), &TResultGrid::CompareRequested);
        QSignalSpy editor(&Grid(), &TResultGrid::OpenInEditorRequested);
        QSignalSpy exportRequested(&Grid(), &TResultGrid::ExportRequested);
        const QModelIndex cRow = RowEndingWith(List(), colQuelle, "c.pas");
        List()->setFocus();
        List()->setCurrentIndex(cRow.siblingAtColumn(colZiel));

        // Return on a list cell asks for the comparison.
        QTest::keyClick(List(), Qt::Key_Return);
        QCOMPARE(compare.count(), 1);
        QTest::keyClick(List(), Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(editor.count(), 1);
        // Ctrl+E sends the encoded source file name and its first line, 3.
        QCOMPARE(editor[0], QVariantList({QFile::encodeName(cRow.data().toString()), 3}));
        QTest::keyClick(List(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(exportRequested.count(), 1);
        // Ctrl+F opens the filter of the focused column, Ziel.
        QTest::keyClick(List(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(Grid().FilterPopup()->isVisible());
        QCOMPARE(Grid().FilterPopup()->Column(), int(colZiel));
        // Typing filters at once: only pair c-a ends in a.pas.
        QTest::keyClicks(Grid().FilterPopup()->Editor(), QStringLiteral("a.pas"));
        QCOMPARE(List()->model()->rowCount(), 1);
        // Ctrl+Shift+F works from inside the popup's editor too.
        QTest::keyClick(Grid().FilterPopup()->Editor(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!Grid().ListProxy()->HasColumnFilters());
        Grid().FilterPopup()->close();

        List()->setFocus();
        List()->setCurrentIndex(List()->model()->index(cRow.row(), colQuelle));
        // Ctrl+H jumps to the hierarchy and moves focus there.
        QTest::keyClick(List(), Qt::Key_H, Qt::ControlModifier);
        QCOMPARE(Grid().ActiveView(), Master());
        QVERIFY(Master()->hasFocus());
        // Keypad Enter in the hierarchy asks for the same comparison.
        QTest::keyClick(Master(), Qt::Key_Enter);
        QCOMPARE(compare.count(), 2);
        QTest::keyClick(Master(), Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(editor.count(), 2);
        QCOMPARE(editor[1], editor[0]);
        // Ctrl+- and Ctrl++ collapse and expand every group, not just the current one.
        QTest::keyClick(Master(), Qt::Key_Minus, Qt::ControlModifier);
        QVERIFY(!Master()->isExpanded(Master()->model()->index(0, 0)));
        QVERIFY(!Master()->isExpanded(Master()->model()->index(1, 0)));
        QTest::keyClick(Master(), Qt::Key_Plus, Qt::ControlModifier);
        QVERIFY(Master()->isExpanded(Master()->model()->index(0, 0)));
        QVERIFY(Master()->isExpanded(Master()->model()->index(1, 0)));
        // A detail row of the x group is current before Ctrl+L jumps back.
        Master()->setCurrentIndex(Master()->model()->index(0, colQuelle, Master()->model()->index(1, 0)));
        QTest::keyClick(Master(), Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(Grid().ActiveView(), List());
    }

    void typingSearchesTheFocusedColumn()
    {
        TSearched list = Search(m_many);
        Fill(list);
        auto* view = static_cast<TDupeTreeView*>(List());
        const QModelIndex start = view->model()->index(0, colZielVon);
        view->setCurrentIndex(start);
        // "Ziel von" of the pairs: 2, 7, 12, ...; "12" is not in column 0.
        view->keyboardSearch(QString());
        // Each attempt follows an empty search, so the typed text starts afresh rather than adding
        // to the last.
        view->keyboardSearch(QStringLiteral("12"));
        QCOMPARE(view->currentIndex().column(), int(colZielVon));
        QCOMPARE(view->currentIndex().data().toString(), QStringLiteral("12"));
        // The same key again moves on to the next row starting with it.
        view->keyboardSearch(QString());
        view->keyboardSearch(QStringLiteral("1"));
        const QString first = view->currentIndex().data().toString();
        // The same single key again moves on to the next row whose value starts with 1.
        view->keyboardSearch(QStringLiteral("1"));
        const QString second = view->currentIndex().data().toString();
        QVERIFY(first.startsWith(u'1'));
        QVERIFY(second.startsWith(u'1'));
        QVERIFY(first != second);
        // Nothing matches: the focus stays.
        view->keyboardSearch(QString());
        const QModelIndex before = view->currentIndex();
        // A key matching nothing leaves the current cell where it was.
        view->keyboardSearch(QStringLiteral("x"));
        QCOMPARE(view->currentIndex(), before);
    }

    void clippedCellsGetTheirTextAsTooltip()
    {
        QVERIFY(Show());
        TSearched list = Search(m_small);
        Fill(list);
        auto* view = static_cast<TDupeTreeView*>(List());
        const QModelIndex cell = view->model()->index(0, colQuelle);
        // At 30 pixels the name is clipped and ClippedCellText gives the whole text for a tooltip;
        // at 3000 nothing is clipped and it gives an empty string.
        view->header()->resizeSection(colQuelle, 30);
        QCOMPARE(view->ClippedCellText(cell), cell.data().toString());
        view->header()->resizeSection(colQuelle, 3000);
        QCOMPARE(view->ClippedCellText(cell), QString());
    }

    void columnsFillTheViewWidth()
    {
        QVERIFY(Show());
        const auto total = [this] {
            int sum = 0;
            for (int column = 0; column < colCount; ++column)
                sum += List()->header()->sectionSize(column);
            return sum;
        };
        // Without any search filled, the widths of all colCount sections add up to the viewport.
        QCOMPARE(total(), List()->viewport()->width());
        m_grid->resize(1200, 260);
        // QTRY, since the widths follow the resize only once it has been processed.
        QTRY_COMPARE(total(), List()->viewport()->width());
    }

    void resizingBackAndForthGivesTheSameWidths()
    {
        QVERIFY(Show());
        QHeaderView* header = List()->header();
        const auto widths = [header] {
            QList<int> sizes;
            for (int column = 0; column < colCount; ++column)
                sizes.append(header->sectionSize(column));
            return sizes;
        };
        const auto total = [header] {
            int sum = 0;
            for (int column = 0; column < colCount; ++column)
                sum += header->sectionSize(column);
            return sum;
        };
        // A drag of the border of "Quelle" takes the width from "Ziel".
        const QList<int> before = widths();
        header->resizeSection(colQuelle, before[colQuelle] + 40);
        QCOMPARE(header->sectionSize(colZiel), before[colZiel] - 40);
        const QList<int> dragged = widths();

        // Wider, narrower and odd widths in turn; # and Anzahl keep their design widths
        // throughout.
        for (int width : {1210, 610, 777, 900}) {
            m_grid->resize(width, 260);
            QTRY_COMPARE(total(), List()->viewport()->width());
            QCOMPARE(header->sectionSize(colCheckSum), before[colCheckSum]);
            QCOMPARE(header->sectionSize(colAnzahl), before[colAnzahl]);
        }
        // Back at 900 the dragged widths return exactly, with no drift from the resizes.
        QCOMPARE(widths(), dragged);
    }

    void storedColumnWidthsApplyToTheList()
    {
        TLayout layout;
        // Seven stored widths, 100 to 106, under the list's layout names.
        for (int n = 0; n < 7; ++n)
            layout.AddElement(QStringLiteral("frmAnalyse.lvDupe.Columns[%1]").arg(n))->Width = 100 + n;
        // -1 for column 3 keeps its current width.
        layout.FindElement(QStringLiteral("frmAnalyse.lvDupe.Columns[3]"))->Width = -1;
        const int before = Grid().ListColumnWidths()[3];
        Grid().SetupGridViews(layout);
        QCOMPARE(Grid().ListColumnWidths(), QList<int>({100, 101, 102, before, 104, 105, 106}));
        // The first stored width goes to Quelle and the last to Länge, in the hierarchy too.
        QCOMPARE(List()->header()->sectionSize(colQuelle), 100);
        QCOMPARE(Master()->header()->sectionSize(colLaenge), 106);
        // A fill keeps them.
        TSearched list = Search(m_small);
        Fill(list);
        // A Fill leaves the applied widths as they are.
        QCOMPARE(Grid().ListColumnWidths(), QList<int>({100, 101, 102, before, 104, 105, 106}));
    }

    void captionsFollowTheLanguage()
    {
        QVERIFY(Localizer().SwitchTo(QStringLiteral("EN")));
        // Delivers the posted LanguageChange before the captions are read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(Grid().Levels()->tabText(0), QStringLiteral("List"));
        QCOMPARE(Grid().Levels()->tabText(1), QStringLiteral("Hierarchy"));
        QCOMPARE(List()->model()->headerData(colQuelle, Qt::Horizontal).toString(), QStringLiteral("Source"));
        QCOMPARE(Master()->model()->headerData(colAnzahl, Qt::Horizontal).toString(), QStringLiteral("Occurences"));
        // "Occurences" is wider than the design width of "Anzahl": its column keeps the caption whole.
        for (QTreeView* view : {List(), Master()})
            QVERIFY(view->header()->sectionSize(colAnzahl) > view->header()->fontMetrics().horizontalAdvance(QStringLiteral("Occurences")));
        QCOMPARE(Grid().findChild<QAction*>("meShowDupes")->text(), QStringLiteral("Show Duplicates"));
        QCOMPARE(Grid().findChild<QAction*>("meShowList")->text(), QStringLiteral("Show List"));
        QCOMPARE(List()->model()->headerData(colCheckSum, Qt::Horizontal).toString(), QStringLiteral("#"));
        QCOMPARE(Grid().findChild<QAction*>("meOpenInEditor")->text(), QStringLiteral("Open in Editor"));
        QCOMPARE(Grid().findChild<QAction*>("meClearFilters")->text(), QStringLiteral("Clear All Filters"));
        // SetColumn retitles the popup with the column's caption in the current language.
        Grid().FilterPopup()->SetColumn(colZiel);
        QCOMPARE(Grid().FilterPopup()->Caption()->text(), QStringLiteral("Destination"));
    }
};

QTEST_MAIN(TestResultGrid)
#include "tst_resultgrid.moc"
