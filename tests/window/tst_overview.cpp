// SPDX-License-Identifier: GPL-3.0-or-later
// The duplication figures in the main window, on the offscreen platform: the share in
// the status line, the overview tab with its folders and files, the list filtered to one
// file by a double click there, and the html and markdown reports of "Bericht speichern...".
#include "app/MainWindow.h"
#include "app/PathBox.h"
#include "app/StatusLabel.h"
#include "views/OverviewView.h"
#include "views/ResultGrid.h"
#include "views/models/DupeRow.h"
#include "views/models/ListModel.h"
#include "views/models/ListProxy.h"
#include "views/models/OverviewModel.h"

#include "texts/Localizer.h"

#include "tests/settings/FakeMessageBoxes.h"
#include "tests/settings/TestFiles.h"
#include "tests/window/WindowTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QHeaderView>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace {

// "stem1 := 1", "stem2 := 2", ...
QList<QByteArray> Statements(const QByteArray& stem, int count)
{
    // Each statement ends in its own number, so Statements("x", 3) gives "x1 := 1", "x2 := 2", "x3
    // := 3". Lines with different stems never match, so only the blocks WriteTree shares between
    // files repeat.
    QList<QByteArray> lines;
    for (int k = 1; k <= count; ++k)
        lines.append(stem + QByteArray::number(k) + " := " + QByteArray::number(k));
    return lines;
}

// Three header lines come first, then each statement indented and closed with a semicolon. The
// figures in WriteTree's table count only the statements: a.pas holds 5 + 3 statements and shows 8
// code lines.
void WriteUnit(const QString& fileName, const QList<QByteArray>& statements)
{
    QByteArray text = "unit u;\ninterface\nimplementation\n";
    for (const QByteArray& statement : statements)
        text += "  " + statement + ";\n";
    WriteBytes(fileName, text);
}

// Two nested folders below the root; a block of five lines in three places, one of six
// lines in two. Code lines / duplicated lines:
//   a.pas            8 / 5      lib/c.pas        7 / 6      lib/deep/e.pas   9 / 5
//   lib/b.pas        6 / 5      lib/deep/d.pas   8 / 6
//   lib/deep        17 / 11     lib             30 / 22     all             38 / 27
void WriteTree(const QString& root)
{
    // In a void helper, QVERIFY returns only from WriteTree, so a failed mkpath is recorded as a
    // failure while init carries on.
    QVERIFY(QDir().mkpath(root + QStringLiteral("/lib/deep")));
    // The five-line block goes into a.pas, lib/b.pas and lib/deep/e.pas. The six-line block goes
    // into lib/c.pas and lib/deep/d.pas.
    const QList<QByteArray> five = Statements("x", 5);
    const QList<QByteArray> six = Statements("y", 6);
    WriteUnit(root + QStringLiteral("/a.pas"), five + Statements("a", 3));
    WriteUnit(root + QStringLiteral("/lib/b.pas"), five + Statements("b", 1));
    WriteUnit(root + QStringLiteral("/lib/c.pas"), six + Statements("c", 1));
    // d.pas puts the shared six lines after its own two, so the block matches at a different
    // position than in c.pas.
    WriteUnit(root + QStringLiteral("/lib/deep/d.pas"), Statements("d", 2) + six);
    // Worked totals: lib/deep is d 8 + e 9 = 17 code lines with 6 + 5 = 11 duplicated. lib adds b
    // and c to give 30 / 22. The root adds a.pas to give 38 / 27, and 27 / 38 is the 71.05 % the
    // tests expect.
    WriteUnit(root + QStringLiteral("/lib/deep/e.pas"), five + Statements("e", 4));
}

// A left double click as a desktop delivers it: press, release, press, double click,
// release.
void DoubleClick(QAbstractItemView* view, const QModelIndex& index)
{
    // The view is scrolled first so that visualRect lies inside the viewport. An index out of view
    // would give a point the clicks miss.
    view->scrollTo(index);
    QWidget* viewport = view->viewport();
    const QPoint pos = view->visualRect(index).center();
    // mouseClick sends the first press and release. The second press, the synthetic double click
    // event and the final release follow, in the order the comment above gives.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, pos);
    QTest::mousePress(viewport, Qt::LeftButton, {}, pos);
    // The local position is mapped to global coordinates through the viewport. Left is both the
    // button and the only button held, and no modifier keys are pressed.
    QMouseEvent second(QEvent::MouseButtonDblClick, pos, viewport->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &second);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, pos);
}

// Searches the folder with its subfolders.
bool SearchTree(TfrmAnalyse& window, const QString& root)
{
    window.PathBox()->SetValue(root);
    // All five files but a.pas lie in subfolders, and the figures the tests check expect all five
    // to be read.
    window.RecurseBox()->setChecked(true);
    // The result of SearchAndWait is passed straight on; the callers wrap it in QVERIFY.
    return SearchAndWait(window);
}

// Every row below `parent`, depth first as shown: indented name, files, code lines,
// duplicated lines, share.
void AddRows(const QAbstractItemModel* model, const QModelIndex& parent, int depth, QStringList& rows)
{
    // The walk is depth first: each row is appended before its children, so a folder always
    // precedes its contents, as in the expected lists.
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex name = model->index(row, TOverviewModel::colName, parent);
        // Two spaces per level: d.pas at depth 3 gets six, matching "      d.pas".
        QStringList cells{QString(2 * depth, u' ') + name.data().toString()};
        // The loop assumes colFiles is the first column after the name and that colCount ends the
        // range, giving name | files | code lines | duplicated lines | share.
        for (int column = TOverviewModel::colFiles; column < TOverviewModel::colCount; ++column)
            cells.append(name.siblingAtColumn(column).data().toString());
        // File rows have an empty files cell, which is why the expected rows read "d.pas |  | 8".
        rows.append(cells.join(QStringLiteral(" | ")));
        AddRows(model, name, depth + 1, rows);
    }
}

QStringList Rows(const QAbstractItemModel* model)
{
    QStringList rows;
    // An invalid parent stands for the model's top level, so the walk starts at the root folder
    // row.
    AddRows(model, {}, 0, rows);
    return rows;
}

// The first row, depth first, that holds `value` in `role` of its first column.
QModelIndex FindRow(const QAbstractItemModel* model, int role, const QVariant& value, const QModelIndex& parent = {})
{
    // Only column 0 is checked. A row is tested before its children, so the first match in
    // preorder wins. When nothing matches, an invalid index comes back, and callers check it with
    // isValid.
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        // The comparison is QVariant equality, so the role's data must have the same type as
        // `value`. FindFile passes a QByteArray.
        if (index.data(role) == value)
            return index;
        const QModelIndex below = FindRow(model, role, value, index);
        if (below.isValid())
            return below;
    }
    return {};
}

QModelIndex FindFile(const QAbstractItemModel* model, const QString& fileName)
{
    // The path is encoded the same way the pair rows store QuelleFile and ZielFile, so a file row
    // can be matched against the pairs of its file.
    return FindRow(model, TOverviewModel::FileRole, QFile::encodeName(fileName));
}

// The names of the rows directly below the row named `name`.
QStringList ChildNames(const QAbstractItemModel* model, const QString& name)
{
    // If no row has this name, parent is invalid and the names of the top-level rows are returned
    // instead. "lib" is unique in WriteTree's tree, so the first match is the intended one.
    const QModelIndex parent = FindRow(model, Qt::DisplayRole, name);
    QStringList names;
    for (int child = 0; child < model->rowCount(parent); ++child)
        names.append(model->index(child, 0, parent).data().toString());
    return names;
}

} // namespace

// Stands in for the desktop's opener of file URLs.
class TUrlRecorder : public QObject {
    Q_OBJECT
public:
    // URLs are held in the order they were opened; the save test expects one URL or none.
    QList<QUrl> Opened;
public slots:
    // This must be a slot: QDesktopServices::setUrlHandler reaches it by the method name "Open".
    void Open(const QUrl& url) { Opened.append(url); }
};

class TOverviewTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before every data row. Each row gets fresh scratch settings and a newly written tree,
    // so no test sees the sort order or files of another.
    void init()
    {
        settings.emplace();
        tree.emplace();
        WriteTree(tree->path());
    }
    // The members are dropped in reverse order of init. The localizer is initialised again last,
    // after the scratch settings are gone.
    void cleanup()
    {
        tree.reset();
        settings.reset();
        Localizer().Initialise();
    }

    // The German row uses a decimal comma and a space before the percent sign, in the share and in
    // the seconds of the summary alike. 27 / 38 = 0.710526 rounds to 71,05 %.
    void theStatusLineShowsTheShareBesideTheSummary_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("share");
        QTest::addColumn<QString>("summary");
        QTest::newRow("German") << false << QStringLiteral("71,05 % dupliziert")
                                << QStringLiteral("^\\d+ Zeilen aus 5 Dateien gelesen und \\d+ Duplikate in \\d+,\\d\\d s");
        QTest::newRow("English") << true << QStringLiteral("71.05 % duplicated")
                                 << QStringLiteral("^Read \\d+ lines in 5 files and found \\d+ duplicates in \\d+\\.\\d\\d s");
    }
    void theStatusLineShowsTheShareBesideTheSummary()
    {
        QFETCH(bool, english);
        QFETCH(QString, share);
        QFETCH(QString, summary);
        TFakeMessageBoxes boxes;
        TfrmAnalyse window(WindowArguments(english));
        QVERIFY(ShowActive(window));
        TStatusLabel* status = window.StatusLabel();
        // Before any search there is no share and the overview is empty.
        QCOMPARE(status->Figure(), QString());
        QCOMPARE(window.Overview()->model()->rowCount(), 0);

        QVERIFY(SearchTree(window, tree->path()));
        QVERIFY(boxes.Calls.isEmpty());
        // These totals are the 38 / 27 worked out in WriteTree's table.
        QCOMPARE(window.LastResult()->Figures.Total.CodeLines, 38);
        QCOMPARE(window.LastResult()->Figures.Total.DuplicatedLines, 27);
        QCOMPARE(status->Figure(), share);
        // The summary stays as it was; the share stands whole at the line's end, and the
        // summary gives way where the two do not fit.
        QVERIFY2(QRegularExpression(summary).match(status->text()).hasMatch(), qPrintable(status->text()));
        // The share is held apart, behind Figure(), so text() carries only the summary.
        QVERIFY(!status->text().contains(share));
        const QFontMetrics metrics = status->fontMetrics();
        // DisplayedText may be a shortened summary. The check requires that it and the share
        // together fit inside the label's contents width.
        QVERIFY2(metrics.horizontalAdvance(status->DisplayedText()) + metrics.horizontalAdvance(share)
                     < status->contentsRect().width(),
                 qPrintable(status->DisplayedText()));

        // A new search takes the share and the overview away until it has its own.
        QTemporaryDir empty;
        // The recurse box stays checked, and an empty folder yields no files. The checks after the
        // search show the share and overview cleared.
        window.PathBox()->SetValue(empty.path());
        QVERIFY(SearchAndWait(window));
        QCOMPARE(status->Figure(), QString());
        QCOMPARE(window.Overview()->model()->rowCount(), 0);
    }

    void theOverviewHoldsEveryFolderAndFileByDuplicatedLines_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("expected"); // "<root>" for the folder searched
        // The order follows duplicated lines, descending: lib 22 before a.pas 5, deep 11 before
        // c.pas 6 before b.pas 5, and d.pas 6 before e.pas 5. English writes the share without a
        // space before the percent sign.
        QTest::newRow("German") << false
                                << QStringList{
                                       "<root> | 5 | 38 | 27 | 71,05 %",
                                       "  lib | 4 | 30 | 22 | 73,33 %",
                                       "    deep | 2 | 17 | 11 | 64,71 %",
                                       "      d.pas |  | 8 | 6 | 75,00 %",
                                       "      e.pas |  | 9 | 5 | 55,56 %",
                                       "    c.pas |  | 7 | 6 | 85,71 %",
                                       "    b.pas |  | 6 | 5 | 83,33 %",
                                       "  a.pas |  | 8 | 5 | 62,50 %",
                                   };
        QTest::newRow("English") << true
                                 << QStringList{
                                        "<root> | 5 | 38 | 27 | 71.05%",
                                        "  lib | 4 | 30 | 22 | 73.33%",
                                        "    deep | 2 | 17 | 11 | 64.71%",
                                        "      d.pas |  | 8 | 6 | 75.00%",
                                        "      e.pas |  | 9 | 5 | 55.56%",
                                        "    c.pas |  | 7 | 6 | 85.71%",
                                        "    b.pas |  | 6 | 5 | 83.33%",
                                        "  a.pas |  | 8 | 5 | 62.50%",
                                    };
    }
    void theOverviewHoldsEveryFolderAndFileByDuplicatedLines()
    {
        QFETCH(bool, english);
        QFETCH(QStringList, expected);
        TFakeMessageBoxes boxes;
        TfrmAnalyse window(WindowArguments(english));
        // The overview is the third level tab, at index 2.
        QCOMPARE(window.Grid()->Levels()->count(), 3);
        QCOMPARE(window.Grid()->Levels()->tabText(2), english ? QStringLiteral("Overview") : QStringLiteral("Übersicht"));
        QVERIFY(ShowAndSearch(window));
        // The root row shows the full path of the searched folder, which exists only once the
        // temporary directory is made.
        expected.replaceInStrings(QStringLiteral("<root>"), tree->path());
        QCOMPARE(Rows(window.Overview()->model()), expected);
        // Each file row names its file as the pairs do.
        const QModelIndex e = FindFile(window.Overview()->model(), tree->filePath(QStringLiteral("lib/deep/e.pas")));
        QVERIFY(e.isValid());
        QCOMPARE(e.data().toString(), QStringLiteral("e.pas"));
    }

    void theOverviewSortsByEveryColumn_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<Qt::SortOrder>("order");
        QTest::addColumn<QStringList>("belowLib");
        QTest::newRow("name") << int(TOverviewModel::colName) << Qt::AscendingOrder
                              << QStringList{"b.pas", "c.pas", "deep"};
        QTest::newRow("code lines") << int(TOverviewModel::colCodeLines) << Qt::DescendingOrder
                                    << QStringList{"deep", "c.pas", "b.pas"};
        QTest::newRow("duplicated lines") << int(TOverviewModel::colDuplicatedLines) << Qt::AscendingOrder
                                          << QStringList{"b.pas", "c.pas", "deep"};
        QTest::newRow("share") << int(TOverviewModel::colShare) << Qt::DescendingOrder
                               << QStringList{"c.pas", "b.pas", "deep"};
        // Rows alike in the column in the order of their names.
        QTest::newRow("files") << int(TOverviewModel::colFiles) << Qt::DescendingOrder
                               << QStringList{"deep", "b.pas", "c.pas"};
        QTest::newRow("files, ascending") << int(TOverviewModel::colFiles) << Qt::AscendingOrder
                                          << QStringList{"b.pas", "c.pas", "deep"};
    }
    void theOverviewSortsByEveryColumn()
    {
        QFETCH(int, column);
        QFETCH(Qt::SortOrder, order);
        QFETCH(QStringList, belowLib);
        TFakeMessageBoxes boxes;
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        // The overview is made the current tab so that its header is on screen when clicked below.
        window.Grid()->Levels()->setCurrentWidget(window.Overview());
        QVERIFY(ShowAndSearch(window));
        // A click on the column's header, once or twice for the order asked.
        QHeaderView* header = window.Overview()->header();
        // The point is the middle of the column's section, in header viewport coordinates.
        const QPoint section(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
        // At most two clicks are needed: the first sorts by the column, the second reverses the
        // order. The loop stops as soon as section and order match the row, and makes no click if
        // they already do.
        for (int click = 0; click < 2 && !(header->sortIndicatorSection() == column && header->sortIndicatorOrder() == order); ++click)
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, section);
        QCOMPARE(header->sortIndicatorSection(), column);
        QCOMPARE(header->sortIndicatorOrder(), order);
        QCOMPARE(ChildNames(window.Overview()->model(), QStringLiteral("lib")), belowLib);
        // A new search keeps the order chosen.
        QVERIFY(SearchAndWait(window));
        QCOMPARE(ChildNames(window.Overview()->model(), QStringLiteral("lib")), belowLib);
    }

    void aDoubleClickOnAFileListsItsPairs_data()
    {
        QTest::addColumn<QString>("file");
        for (const char* file : {"a.pas", "lib/b.pas", "lib/c.pas", "lib/deep/d.pas", "lib/deep/e.pas"})
            QTest::newRow(file) << QString::fromLatin1(file);
    }
    void aDoubleClickOnAFileListsItsPairs()
    {
        QFETCH(QString, file);
        TFakeMessageBoxes boxes;
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        QVERIFY(ShowAndSearch(window));
        TResultGrid* grid = window.Grid();
        const TDupeListModel* pairs = grid->ListModel();
        // The path is encoded as the pair rows store their files, so it can be compared with
        // QuelleFile and ZielFile below.
        const QByteArray name = QFile::encodeName(tree->filePath(file));
        QList<int> ofFile;
        // The rows are collected in ascending source order; `shown` is sorted to match before the
        // two are compared.
        for (int row = 0; row < pairs->RowCount(); ++row)
            if (pairs->Row(row).QuelleFile == name || pairs->Row(row).ZielFile == name)
                ofFile.append(row);
        QVERIFY(!ofFile.isEmpty());
        // The file must have some pairs but not all of them; otherwise a filtered list could not
        // be told from an unfiltered one.
        QVERIFY(ofFile.size() < pairs->RowCount());

        grid->Levels()->setCurrentWidget(window.Overview());
        TOverviewView* overview = window.Overview();
        // Expanding makes the file rows visible, so they have a rect to click.
        overview->expandAll();
        // A double click on a folder opens or closes it and filters nothing.
        const QModelIndex lib = FindRow(overview->model(), Qt::DisplayRole, QStringLiteral("lib"));
        QVERIFY(lib.isValid());
        DoubleClick(overview, lib);
        // lib was expanded, so the double click closes it. The tab stays on the overview and the
        // list keeps every pair.
        QVERIFY(!overview->isExpanded(lib));
        QCOMPARE(grid->Levels()->currentWidget(), overview);
        QCOMPARE(grid->ListView()->model()->rowCount(), pairs->RowCount());
        // Expanded again because closing lib hid the file rows below it.
        overview->expandAll();

        const QModelIndex row = FindFile(overview->model(), tree->filePath(file));
        QVERIFY(row.isValid());
        // The click lands on the code lines column, not the name, so any column of a file row
        // triggers the filter.
        DoubleClick(overview, row.siblingAtColumn(TOverviewModel::colCodeLines));
        QCOMPARE(grid->ActiveView(), grid->ListView());
        QList<int> shown;
        const QAbstractItemModel* list = grid->ListView()->model();
        for (int k = 0; k < list->rowCount(); ++k)
            shown.append(grid->ListProxy()->mapToSource(list->index(k, 0)).row());
        std::sort(shown.begin(), shown.end());
        QCOMPARE(shown, ofFile);
        // This window is made without a language argument, and the status line is expected in
        // German.
        const QString filtered = QStringLiteral(" angezeigt, gefiltert nach Datei ") + tree->filePath(file);
        QVERIFY2(window.StatusLabel()->text().endsWith(filtered), qPrintable(window.StatusLabel()->text()));

        // "Alle Filter entfernen" shows every pair again.
        auto* clear = grid->findChild<QAction*>(QStringLiteral("meClearFilters"));
        // The action is found by object name and must be enabled while the file filter is on.
        QVERIFY(clear && clear->isEnabled());
        clear->trigger();
        QCOMPARE(list->rowCount(), pairs->RowCount());
        QVERIFY(!window.StatusLabel()->text().contains(QStringLiteral("gefiltert")));
    }

    // A Ctrl-click from the hierarchy to a pair of another file removes the file filter.
    void aJumpToAPairOfAnotherFileEndsTheFileFilter()
    {
        TFakeMessageBoxes boxes;
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        QVERIFY(ShowAndSearch(window));
        TResultGrid* grid = window.Grid();
        const QByteArray c = QFile::encodeName(tree->filePath(QStringLiteral("lib/c.pas")));
        // The filter is set directly here, without a double click in the overview.
        window.ShowPairsOfFile(c);
        const int shown = grid->ListView()->model()->rowCount();
        QVERIFY(shown > 0 && shown < grid->ListModel()->RowCount());

        grid->ShowHierarchy();
        // The hierarchy is expanded so its detail rows are present and can be clicked.
        grid->meTreeExpandClick();
        QTreeView* master = grid->MasterView();
        QModelIndex other;
        for (int group = 0; group < master->model()->rowCount() && !other.isValid(); ++group) {
            const QModelIndex parent = master->model()->index(group, 0);
            for (int row = 0; row < master->model()->rowCount(parent) && !other.isValid(); ++row) {
                const QModelIndex detail = master->model()->index(row, colQuelle, parent);
                // PairAt may give null for a row without a pair, which is checked before the file
                // comparison.
                const TDupeRow* pair = grid->PairAt(master, detail);
                if (pair && pair->QuelleFile != c && pair->ZielFile != c)
                    other = detail;
            }
        }
        QVERIFY(other.isValid());
        // The pair is copied by value, so the comparison after the click does not rest on the
        // pointer PairAt returned.
        const TDupeRow target = *grid->PairAt(master, other);
        master->scrollTo(other);
        // A Ctrl-modified left click on the chosen detail row; the checks below expect the list to
        // become active with the file filter cleared.
        QTest::mouseClick(master->viewport(), Qt::LeftButton, Qt::ControlModifier, master->visualRect(other).center());
        QCOMPARE(grid->ActiveView(), grid->ListView());
        QCOMPARE(grid->ListProxy()->FileFilter(), QByteArray());
        QCOMPARE(grid->ListView()->model()->rowCount(), grid->ListModel()->RowCount());
        const TDupeRow* focused = grid->PairAt(grid->ListView(), grid->ListView()->currentIndex());
        // SamePair confirms that the list's current row is the pair that was clicked.
        QVERIFY(focused && focused->SamePair(target));
    }

    void saveReportWritesHtmlAndMarkdown_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("type");     // the dialog's type list; empty for its first
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<bool>("english");
        QTest::addColumn<bool>("open");      // the answer to the browser question
        const QByteArray html = "<!DOCTYPE html";
        const QByteArray markdown = "## Duplicated code";
        // The typed name is used as is when it carries an extension. A bare "r" takes the
        // extension of the chosen type, e.g. "Markdown (*.md)" writes r.md. ".htm" stays .htm and
        // still gets HTML.
        QTest::newRow(".md") << "r.md" << "" << "r.md" << markdown << false << false;
        QTest::newRow("markdown type") << "r" << "Markdown (*.md)" << "r.md" << markdown << false << false;
        QTest::newRow(".html, not opened") << "r.html" << "" << "r.html" << html << false << false;
        QTest::newRow(".htm, opened") << "r.htm" << "" << "r.htm" << html << false << true;
        QTest::newRow("html type, English") << "r" << "HTML (*.html *.htm)" << "r.html" << html << true << false;
    }
    void saveReportWritesHtmlAndMarkdown()
    {
        QFETCH(QString, typed);
        QFETCH(QString, type);
        QFETCH(QString, written);
        QFETCH(QByteArray, start);
        QFETCH(bool, english);
        QFETCH(bool, open);
        QTemporaryDir out;
        TFakeMessageBoxes boxes;
        // ConfirmAnswer is the answer the fake gives to the question whether to open the report in
        // the browser.
        boxes.ConfirmAnswer = open;
        TUrlRecorder browser;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser, "Open");
        // The guard removes the file handler even when a failed check returns from the test early,
        // so the recorder is not left registered once the test ends.
        const auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); });
        TfrmAnalyse window(WindowArguments(english));
        QVERIFY(ShowAndSearch(window));

        bool answered = false;
        // A zero-delay timer fires when control next reaches an event loop. The test relies on
        // that being the save dialog's loop, while trigger() is still running.
        QTimer::singleShot(0, &window, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                if (!type.isEmpty()) {
                    // A QVERIFY in the lambda returns only from the lambda; `answered` then stays
                    // false and the check after trigger fails.
                    QVERIFY(dialog->nameFilters().contains(type));
                    dialog->selectNameFilter(type);
                }
                dialog->selectFile(out.filePath(typed));
                // accept is invoked through the meta-object.
                QMetaObject::invokeMethod(dialog, "accept");
                answered = true;
            } else if (modal) {
                modal->close(); // not the save dialog: end it rather than wait forever
            }
        });
        auto* save = window.Grid()->findChild<QAction*>(QStringLiteral("meSaveReport"));
        QVERIFY(save);
        save->trigger();
        // `answered` shows that the save dialog was the modal widget reached and answered.
        QVERIFY(answered);

        const QString report = out.filePath(written);
        QVERIFY2(ReadBytes(report).startsWith(start), ReadBytes(report).left(200).constData());
        // Exactly one file is written to the output folder, under the expected name.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{written});
        // Only HTML reports ask about the browser, so Markdown rows expect no message box at all.
        const bool asked = start == "<!DOCTYPE html";
        QCOMPARE(boxes.Calls.size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(boxes.Calls[0].Kind, QStringLiteral("Confirm"));
            QCOMPARE(boxes.Calls[0].Text, english ? QStringLiteral("Open the report in the browser?")
                                                  : QStringLiteral("Bericht im Browser öffnen?"));
        }
        // The report's file URL is opened only when the question was answered yes.
        QCOMPARE(browser.Opened, open ? QList<QUrl>{QUrl::fromLocalFile(report)} : QList<QUrl>{});
    }

private:
    // Shown, with the tree searched.
    bool ShowAndSearch(TfrmAnalyse& window) { return ShowActive(window) && SearchTree(window, tree->path()); }

    // These optionals are emplaced in init and reset in cleanup, so each test row gets its own.
    std::optional<TScratchSettingsFile> settings;
    std::optional<QTemporaryDir> tree; // WriteTree's folders and files
};

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT classes are declared in
// this source file.
QTEST_MAIN(TOverviewTest)
#include "tst_overview.moc"
