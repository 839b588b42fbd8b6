// SPDX-License-Identifier: GPL-3.0-or-later
// The spreadsheet export: real tree views over real models on the offscreen
// platform, real files in temporary folders, every written file read back
// with xlrd. Message boxes are answered by the recording fake, the save
// dialog and the open request by TFakeExportDialogs below.

#include "views/export/ExportGrid.h"
#include "views/export/GridRows.h"

#include "tests/settings/FakeMessageBoxes.h"
#include "tests/export/XlsReadBack.h"
#include "texts/Localizer.h"
#include "reports/XlsWriter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

namespace {

class TFakeExportDialogs : public IExportDialogs {
public:
    QString Answer;             // what the save dialog returns; empty = cancel
    QStringList DefaultNames;   // one entry per dialog shown
    QWidget* DialogParent = nullptr;
    QStringList Opened;

    QString AskSaveFileName(QWidget* parent, const QString& defaultName) override
    {
        DefaultNames.append(defaultName);
        DialogParent = parent;
        return Answer;
    }
    void OpenFile(const QString& fileName) override { Opened.append(fileName); }
};

QList<QStringList> ToLists(const tw::XlsRows& rows)
{
    QList<QStringList> lists;
    for (const auto& row : rows) {
        QStringList list;
        for (const auto& cell : row)
            list.append(QString::fromStdString(cell));
        lists.append(list);
    }
    return lists;
}

// All files below `dir`, relative to it, sorted.
QStringList FilesBelow(const QString& dir)
{
    QStringList files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(dir).relativeFilePath(it.next()));
    files.sort();
    return files;
}

QStandardItem* Number(int value)
{
    auto* item = new QStandardItem;
    item->setData(value, Qt::DisplayRole);  // a number, so that sorting is numeric
    return item;
}

// The result list as the main window shows it: a tree view over a sorting and
// filtering proxy over the rows. Numbers are held as numbers.
struct TListGrid {
    QStandardItemModel Model;
    QSortFilterProxyModel Proxy;
    QTreeView View;

    TListGrid()
    {
        Model.setHorizontalHeaderLabels({"#", "Anzahl", "Quelle", "Ziel", "Quelle von", "Quelle bis",
                                         "Ziel von", "Ziel bis", "Länge"});
        AddRow("0A1B2C3D", 2, "/tmp/Ärger/Größe.pas", "/tmp/Ärger/Maß.pas", 10, 19, 30, 39, 10);
        AddRow("DEADBEEF", 3, "/src/模块/单元.pas", "/src/b.pas", 1200, 1299, 5, 104, 100);
        AddRow("00000001", 2, "/alt/x.pas", "/alt/y.pas", 1, 50, 1, 50, 50);
        AddRow("FFFFFFFF", 3, "/src/a.pas", "/src/😀.pas", 7, 16, 8, 17, 10);
        AddRow("12345678", 2, "/src/c.pas", "/src/d.pas", 1000, 1008, 2000, 2008, 9);

        Proxy.setSourceModel(&Model);
        View.setModel(&Proxy);
        View.setRootIsDecorated(false);
        View.resize(900, 300);
        View.show();
    }

    void AddRow(const char* sum, int count, const char* source, const char* dest, int sourceFrom,
                int sourceTo, int destFrom, int destTo, int length)
    {
        Model.appendRow({new QStandardItem(sum), Number(count), new QStandardItem(QString::fromUtf8(source)),
                         new QStandardItem(QString::fromUtf8(dest)), Number(sourceFrom), Number(sourceTo),
                         Number(destFrom), Number(destTo), Number(length)});
    }

    // Sorted by "Länge", longest first, equal lengths by "Quelle"; rows from
    // /alt/ filtered out; "Ziel bis" hidden; "Länge" moved to the second
    // place; one row selected.
    void Arrange()
    {
        View.setSortingEnabled(true);
        View.sortByColumn(2, Qt::AscendingOrder);
        View.sortByColumn(8, Qt::DescendingOrder);
        Proxy.setFilterKeyColumn(2);
        Proxy.setFilterRegularExpression(QRegularExpression("^(?!/alt/)"));
        View.setColumnHidden(7, true);
        View.header()->moveSection(8, 1);
        View.setCurrentIndex(Proxy.index(1, 0));
    }

    // What the arranged view shows.
    static QList<QStringList> Arranged()
    {
        return {
            {"#", "Länge", "Anzahl", "Quelle", "Ziel", "Quelle von", "Quelle bis", "Ziel von"},
            {"DEADBEEF", "100", "3", "/src/模块/单元.pas", "/src/b.pas", "1200", "1299", "5"},
            {"FFFFFFFF", "10", "3", "/src/a.pas", "/src/😀.pas", "7", "16", "8"},
            {"0A1B2C3D", "10", "2", "/tmp/Ärger/Größe.pas", "/tmp/Ärger/Maß.pas", "10", "19", "30"},
            {"12345678", "9", "2", "/src/c.pas", "/src/d.pas", "1000", "1008", "2000"},
        };
    }
};

QList<QStandardItem*> Items(const QStringList& texts)
{
    QList<QStandardItem*> items;
    for (const QString& text : texts)
        items.append(new QStandardItem(text));
    return items;
}

} // namespace

class TestExport : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString Path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void init() { QVERIFY(m_dir.isValid()); }
    void cleanup()
    {
        Localizer().Initialise();
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }

    // The file holds exactly what the view shows: sort order, filter, hidden
    // and moved columns, all rows rather than the selected one, numbers as
    // their display text, file names in any script.
    void writesTheViewAsShown()
    {
        TListGrid grid;
        grid.Arrange();
        TFakeMessageBoxes boxes;
        TFakeExportDialogs dialogs;
        dialogs.Answer = Path("Twinwatch.xls");
        QWidget parent;

        ExportGrid(&parent, &grid.View, "Twinwatch", dialogs);

        QCOMPARE(dialogs.DefaultNames, QStringList{"Twinwatch"});
        QCOMPARE(dialogs.DialogParent, &parent);
        const TXlsSheet sheet = ReadXlsBack(Path("Twinwatch.xls"));
        QVERIFY2(sheet.Ok, qPrintable(sheet.Error));
        QCOMPARE(sheet.Sheets, 1);
        QCOMPARE(sheet.Rows, TListGrid::Arranged());
        // The numeric columns (wherever the user moved them) are number cells, the rest
        // text, the header too.
        for (qsizetype row = 0; row < sheet.Numbers.size(); ++row)
            for (qsizetype column = 0; column < sheet.Numbers[row].size(); ++column)
                QCOMPARE(sheet.Numbers[row][column], row > 0 && column != 0 && column != 3 && column != 4);
        QVERIFY(grid.View.updatesEnabled());
        QCOMPARE(boxes.Calls.size(), 1);
        QCOMPARE(boxes.Calls[0].Kind, QString("Confirm"));
        QCOMPARE(boxes.Calls[0].Parent, &parent);
    }

    // Expanded rows are followed by their children, at every depth; children
    // of collapsed rows and rows hidden in the view are left out.
    void expandedRowsBringTheirChildren()
    {
        QStandardItemModel model;
        model.setHorizontalHeaderLabels({"#", "Anzahl", "Länge"});
        const auto a = Items({"AAAAAAAA", "2", "12"});
        const auto a1 = Items({"a1-1", "a1-2", "a1-3"});
        a1[0]->appendRow(Items({"g1"}));  // the only column under a1
        a[0]->appendRow(a1);
        a[0]->appendRow(Items({"a2-1", "a2-2"}));  // no third cell
        const auto b = Items({"BBBBBBBB", "3", "8"});
        const auto b1 = Items({"b1-1", "b1-2", "b1-3"});
        b1[0]->appendRow(Items({"h1"}));
        b[0]->appendRow(b1);
        const auto c = Items({"CCCCCCCC", "2", "5"});
        c[0]->appendRow(Items({"c1-1", "c1-2", "c1-3"}));
        c[0]->appendRow(Items({"c2-1", "c2-2", "c2-3"}));
        model.appendRow(a);
        model.appendRow(b);
        model.appendRow(c);

        QTreeView view;
        view.setModel(&model);
        view.show();
        view.expand(a[0]->index());
        view.expand(a1[0]->index());
        view.expand(b1[0]->index());  // expanded, but inside a collapsed row
        view.expand(c[0]->index());
        view.setRowHidden(0, c[0]->index(), true);

        const QList<QStringList> expected{
            {"#", "Anzahl", "Länge"},
            {"AAAAAAAA", "2", "12"},
            {"a1-1", "a1-2", "a1-3"},
            {"g1", "", ""},
            {"a2-1", "a2-2", ""},
            {"BBBBBBBB", "3", "8"},
            {"CCCCCCCC", "2", "5"},
            {"c2-1", "c2-2", "c2-3"},
        };
        QCOMPARE(ToLists(GridRows(&view)), expected);
    }

    void cancelWritesAndAsksNothing()
    {
        TListGrid grid;
        TFakeMessageBoxes boxes;
        TFakeExportDialogs dialogs;  // answers with an empty name

        ExportGrid(nullptr, &grid.View, "Twinwatch", dialogs);

        QCOMPARE(dialogs.DefaultNames.size(), 1);
        QCOMPARE(FilesBelow(m_dir.path()), QStringList{});
        QVERIFY(boxes.Calls.isEmpty());
        QVERIFY(dialogs.Opened.isEmpty());
    }

    // The chosen name gets the extension .xls; the question and the open
    // request name the file written.
    void writesUnderTheXlsName_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("as offered") << "Twinwatch.xls" << "Twinwatch.xls";
        QTest::newRow("no extension") << "report" << "report.xls";
        QTest::newRow("other extension") << "report.txt" << "report.xls";
        QTest::newRow("trailing dot") << "report." << "report.xls";
        QTest::newRow("two extensions") << "archiv.tar.gz" << "archiv.tar.xls";
        QTest::newRow("dot in the folder only") << "a.b/c" << "a.b/c.xls";
        QTest::newRow("upper-case xls kept") << "Bericht.XLS" << "Bericht.XLS";
        QTest::newRow("leading dot is no extension") << ".hidden" << ".hidden.xls";
        QTest::newRow("non-ASCII name") << "Größe 模块" << "Größe 模块.xls";
    }
    void writesUnderTheXlsName()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QVERIFY(QDir(m_dir.path()).mkpath("a.b"));
        TListGrid grid;
        grid.Arrange();
        TFakeMessageBoxes boxes;
        TFakeExportDialogs dialogs;
        dialogs.Answer = Path(chosen);

        ExportGrid(nullptr, &grid.View, "Twinwatch", dialogs);

        QCOMPARE(FilesBelow(m_dir.path()), QStringList{written});
        const TXlsSheet sheet = ReadXlsBack(Path(written));
        QVERIFY2(sheet.Ok, qPrintable(sheet.Error));
        QCOMPARE(sheet.Rows, TListGrid::Arranged());
        QCOMPARE(boxes.Calls.size(), 1);
        QCOMPARE(boxes.Calls[0].Text, "Erzeugte Datei " + Path(written) + " anzeigen");
        QCOMPARE(dialogs.Opened, QStringList{Path(written)});
    }

    void opensTheFileOnlyOnYes_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("Yes") << true;
        QTest::newRow("No") << false;
    }
    void opensTheFileOnlyOnYes()
    {
        QFETCH(bool, answer);
        TListGrid grid;
        TFakeMessageBoxes boxes;
        boxes.ConfirmAnswer = answer;
        TFakeExportDialogs dialogs;
        dialogs.Answer = Path("Twinwatch.xls");

        ExportGrid(nullptr, &grid.View, "Twinwatch", dialogs);

        QCOMPARE(boxes.Calls.size(), 1);
        QCOMPARE(dialogs.Opened, answer ? QStringList{Path("Twinwatch.xls")} : QStringList{});
    }

    void questionFollowsTheLanguage()
    {
        QVERIFY2(Localizer().SwitchTo("EN"), qPrintable(Localizer().LastError()));
        TListGrid grid;
        TFakeMessageBoxes boxes;
        TFakeExportDialogs dialogs;
        dialogs.Answer = Path("Twinwatch.xls");

        ExportGrid(nullptr, &grid.View, "Twinwatch", dialogs);

        QCOMPARE(boxes.Calls.size(), 1);
        QCOMPARE(boxes.Calls[0].Text, "Show file " + Path("Twinwatch.xls") + " ");
    }

    void overwritesAnExistingFileWithoutAsking()
    {
        {
            QFile old(Path("Twinwatch.xls"));
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("an older export, much longer than nothing at all");
        }
        TListGrid grid;
        grid.Arrange();
        TFakeMessageBoxes boxes;
        boxes.ConfirmAnswer = false;
        TFakeExportDialogs dialogs;
        dialogs.Answer = Path("Twinwatch.xls");

        ExportGrid(nullptr, &grid.View, "Twinwatch", dialogs);

        const TXlsSheet sheet = ReadXlsBack(Path("Twinwatch.xls"));
        QVERIFY2(sheet.Ok, qPrintable(sheet.Error));
        QCOMPARE(sheet.Rows, TListGrid::Arranged());
        QCOMPARE(boxes.Calls.size(), 1);  // only the question whether to open it
        QCOMPARE(boxes.Calls[0].Kind, QString("Confirm"));
    }

    // A file that cannot be written: the writer's error leaves ExportGrid,
    // nothing is asked or opened, and the view repaints again.
    void writeErrorPassesThrough_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::newRow("folder missing") << "missing/Twinwatch.xls";
        QTest::newRow("folder at the name") << "taken.xls";
    }
    void writeErrorPassesThrough()
    {
        QFETCH(QString, chosen);
        QVERIFY(QDir(m_dir.path()).mkdir("taken.xls"));
        TListGrid grid;
        TFakeMessageBoxes boxes;
        TFakeExportDialogs dialogs;
        dialogs.Answer = Path(chosen);

        QString error;
        try {
            ExportGrid(nullptr, &grid.View, "Twinwatch", dialogs);
        } catch (const tw::XlsError& e) {
            error = QString::fromUtf8(e.what());
        }

        QVERIFY2(error.contains(Path(chosen)), qPrintable("error: " + error));
        QVERIFY(boxes.Calls.isEmpty());
        QVERIFY(dialogs.Opened.isEmpty());
        QVERIFY(grid.View.updatesEnabled());
        QCOMPARE(FilesBelow(m_dir.path()), QStringList{});
        QVERIFY(QFileInfo(Path("taken.xls")).isDir());
    }

    // The real save dialog, built but not shown.
    void saveDialogSettings()
    {
        QWidget parent;
        const std::unique_ptr<QFileDialog> dialog = CreateExportDialog(&parent, "Twinwatch");
        QCOMPARE(dialog->parentWidget(), &parent);
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(dialog->nameFilters(), QStringList{"Excel Files (*.xls)"});
        QCOMPARE(dialog->defaultSuffix(), QString("xls"));
        QVERIFY(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        QCOMPARE(QFileInfo(dialog->selectedFiles().value(0)).fileName(), QString("Twinwatch.xls"));
    }
};

QTEST_MAIN(TestExport)
#include "tst_export.moc"
