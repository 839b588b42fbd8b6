// The main window on the offscreen platform: runs over fixture folders, the settings
// file it writes, the language switch and the layout kept across starts.
#include "app/MainWindow.h"
#include "app/PathBox.h"
#include "app/SettingsFile.h"
#include "app/TwinwatchApplication.h"
#include "views/ResultGrid.h"
#include "views/export/ExportGrid.h"
#include "views/models/ListProxy.h"

#include "texts/Localizer.h"

#include "FakeMessageBoxes.h"
#include "TestFiles.h"
#include "XlsReadBack.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <optional>
#include <QTest>
#include <QTreeView>

namespace {

QString Block(const QString& stem, int lines = 5)
{
    QString text = QStringLiteral("unit u;\ninterface\nimplementation\n");
    for (int k = 1; k <= lines; ++k)
        text += QStringLiteral("  %1%2 := %2;\n").arg(stem).arg(k);
    return text;
}

void WriteFile(const QString& name, const QString& text)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

QString ReadFile(const QString& name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

class TMainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        settings.emplace();
        iniFile = settings->Name();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void cleanup() { settings.reset(); }

    void startsWithDefaultsWithoutASettingsFile()
    {
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        QCOMPARE(window.PathBox()->Text(), ExecutableFolder());
        QVERIFY(!window.RecurseBox()->isChecked());
        QVERIFY(!window.FileListBox()->isChecked());
        QCOMPARE(window.Settings().MinLines, 3);
        QCOMPARE(window.size(), QSize(650, 531));
        QCOMPARE(window.windowTitle(), QStringLiteral("Sourcecode Vuvizavever"));
        QCOMPARE(window.StartButton()->text(), QStringLiteral("Start"));
        QCOMPARE(window.RecurseBox()->text(), QStringLiteral("Unterverzeichnisse"));
    }

    void noSourceFilesWarnsAndSavesNothing()
    {
        QTemporaryDir empty;
        TFakeMessageBoxes boxes;
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        for (const QString& path : {empty.path(), QString()}) {
            boxes.Calls.clear();
            window.PathBox()->SetValue(path);
            window.btnStartClick();
            QCOMPARE(boxes.Calls.size(), 1);
            QCOMPARE(boxes.Calls[0].Kind, QStringLiteral("Warning"));
            QCOMPARE(boxes.Calls[0].Text, QStringLiteral("Keine Dateien gefunden"));
            QCOMPARE(window.StatusLabel()->text(), QString());
            QVERIFY(window.StartButton()->isEnabled());
        }
        QVERIFY(!QFile::exists(iniFile));
    }

    void runWithoutDuplicatesWarnsAndSavesSettings()
    {
        QTemporaryDir src;
        WriteFile(src.filePath(QStringLiteral("a.pas")), Block(QStringLiteral("x")));
        WriteFile(src.filePath(QStringLiteral("b.pas")), Block(QStringLiteral("y")));
        TFakeMessageBoxes boxes;
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        window.PathBox()->SetValue(src.path());
        window.btnStartClick();
        QCOMPARE(boxes.Calls.size(), 1);
        QCOMPARE(boxes.Calls[0].Text, QStringLiteral("Keine Duplikate gefunden"));
        QVERIFY2(QRegularExpression(QStringLiteral("^16 Zeilen aus 2 Dateien gelesen und 0 Duplikate in \\d+,\\d\\d s "
                                                   "gefunden\\. 0 Zeilen verglichen$"))
                     .match(window.StatusLabel()->text())
                     .hasMatch(),
                 qPrintable(window.StatusLabel()->text()));
        const QString ini = ReadFile(iniFile);
        QVERIFY2(ini.contains(QStringLiteral("MinLines=4")), qPrintable(ini));
        QVERIFY(ini.contains(QStringLiteral("Indexed=1")));
        QVERIFY(ini.contains(QStringLiteral("Recurse=0")));
        QVERIFY(ini.contains(QStringLiteral("UseFileList=0")));
        QVERIFY(ini.contains(QStringLiteral("StartLine=IMPLEMENTATION")));
        QVERIFY(ini.contains(QStringLiteral("Path=") + src.path() + QLatin1Char('/')));
        QVERIFY(!ini.contains(QStringLiteral("UiStyle")));
        QVERIFY(!ini.contains(QStringLiteral("NativeStyle")));
    }

    void runWithDuplicatesFillsTheGridAndShowsTheSummary()
    {
        QTemporaryDir src;
        WriteFile(src.filePath(QStringLiteral("a.pas")), Block(QStringLiteral("x")));
        QDir(src.path()).mkdir(QStringLiteral("sub"));
        WriteFile(src.filePath(QStringLiteral("sub/b.pas")), Block(QStringLiteral("x")));
        TFakeMessageBoxes boxes;
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        window.PathBox()->SetValue(src.path());
        window.RecurseBox()->setChecked(true);
        window.btnStartClick();
        QVERIFY(boxes.Calls.isEmpty());
        QCOMPARE(window.Grid()->ListView()->model()->rowCount(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^16 Zeilen aus 2 Dateien gelesen und 1 Duplikate in \\d+,\\d\\d s "
                                                   "gefunden\\. 10 Zeilen verglichen$"))
                     .match(window.StatusLabel()->text())
                     .hasMatch(),
                 qPrintable(window.StatusLabel()->text()));
        QCOMPARE(window.ProgressBar()->value(), 0);
        QVERIFY(ReadFile(iniFile).contains(QStringLiteral("Recurse=1")));

        // A run that finds no pair leaves the previous rows.
        QTemporaryDir other;
        WriteFile(other.filePath(QStringLiteral("c.pas")), Block(QStringLiteral("z")));
        window.PathBox()->SetValue(other.path());
        window.btnStartClick();
        QCOMPARE(window.Grid()->ListView()->model()->rowCount(), 1);
    }

    void englishWhenTheFirstArgumentAsksForIt_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("english");
        QTest::newRow("/EN") << QStringList{QStringLiteral("tw"), QStringLiteral("/EN")} << true;
        QTest::newRow("inside") << QStringList{QStringLiteral("tw"), QStringLiteral("C:/ENV")} << true;
        QTest::newRow("lower") << QStringList{QStringLiteral("tw"), QStringLiteral("/en")} << false;
        QTest::newRow("second") << QStringList{QStringLiteral("tw"), QStringLiteral("x"), QStringLiteral("/EN")}
                                << false;
    }
    void englishWhenTheFirstArgumentAsksForIt()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, english);
        QTemporaryDir src;
        WriteFile(src.filePath(QStringLiteral("a.pas")), Block(QStringLiteral("x")));
        WriteFile(src.filePath(QStringLiteral("b.pas")), Block(QStringLiteral("x")));
        TFakeMessageBoxes boxes;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        {
            TfrmAnalyse window(arguments);
            QCOMPARE(window.RecurseBox()->text(), english ? QStringLiteral("Subdirectories") : QStringLiteral("Unterverzeichnisse"));
            QCOMPARE(window.FileListBox()->text(), english ? QStringLiteral("File list") : QStringLiteral("Dateiliste"));
            QCOMPARE(window.windowTitle(), QStringLiteral("Sourcecode Vuvizavever"));
            QCOMPARE(window.StartButton()->text(), QStringLiteral("Start"));
            const QString firstColumn = window.Grid()->ListView()->model()->headerData(2, Qt::Horizontal).toString();
            QCOMPARE(firstColumn, english ? QStringLiteral("Source") : QStringLiteral("Quelle"));
            window.PathBox()->SetValue(src.path());
            window.btnStartClick();
            if (english) {
                QVERIFY2(QRegularExpression(QStringLiteral("^Read 16 lines in 2 files and found 1 duplicates in "
                                                           "\\d+\\.\\d\\d s\\. Compared 10 lines$"))
                             .match(window.StatusLabel()->text())
                             .hasMatch(),
                         qPrintable(window.StatusLabel()->text()));
            }
            window.PathBox()->SetValue(QString());
            window.btnStartClick();
            QCOMPARE(boxes.Calls.last().Text, english ? QStringLiteral("No files found") : QStringLiteral("Keine Dateien gefunden"));
        }
        Localizer().Initialise();
    }

    // "<src>" stands for a temporary folder whose subfolders pas and ENTW each hold one
    // duplicate pair.
    void pathArgumentFillsThePathBox_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("english");
        const QString tw = QStringLiteral("tw");
        QTest::newRow("path") << QStringList{tw, "<src>/pas"} << "<src>/pas" << false;
        QTest::newRow("path holding /EN first") << QStringList{tw, "<src>/ENTW"} << QString() << true;
        QTest::newRow("--, path holding /EN") << QStringList{tw, "--", "<src>/ENTW"} << "<src>/ENTW" << false;
        QTest::newRow("language, path") << QStringList{tw, "/EN", "<src>/pas"} << "<src>/pas" << true;
        QTest::newRow("language, --, path") << QStringList{tw, "/EN", "--", "<src>/ENTW"} << "<src>/ENTW" << true;
        QTest::newRow("relative path") << QStringList{tw, "pas"} << "<src>/pas" << false;
        QTest::newRow("language only") << QStringList{tw, "/EN"} << QString() << true;
        QTest::newRow("nothing after --") << QStringList{tw, "--"} << QString() << false;
        QTest::newRow("empty path") << QStringList{tw, ""} << QString() << false;
    }
    void pathArgumentFillsThePathBox()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, path);
        QFETCH(bool, english);
        QTemporaryDir src;
        for (const QString& folder : {QStringLiteral("pas"), QStringLiteral("ENTW")}) {
            QVERIFY(QDir(src.path()).mkdir(folder));
            WriteFile(src.filePath(folder + QStringLiteral("/a.pas")), Block(QStringLiteral("x")));
            WriteFile(src.filePath(folder + QStringLiteral("/b.pas")), Block(QStringLiteral("x")));
        }
        arguments.replaceInStrings(QStringLiteral("<src>"), src.path());
        path.replace(QStringLiteral("<src>"), src.path());
        const QString startFolder = QDir::currentPath();
        QVERIFY(QDir::setCurrent(src.path()));
        TFakeMessageBoxes boxes;
        {
            TfrmAnalyse window(arguments);
            QVERIFY(QDir::setCurrent(startFolder));
            QCOMPARE(window.RecurseBox()->text(), english ? QStringLiteral("Subdirectories") : QStringLiteral("Unterverzeichnisse"));
            QCOMPARE(window.PathBox()->Text(), path.isEmpty() ? ExecutableFolder() : QDir::toNativeSeparators(path));
            if (!path.isEmpty()) {
                window.btnStartClick();
                QCOMPARE(window.Grid()->ListView()->model()->rowCount(), 1);
            }
        }
        QDir::setCurrent(startFolder);
        Localizer().Initialise();
    }

    void programIconHasEveryInstalledSize()
    {
        const QIcon icon = TTwinwatchApplication::ProgramIcon();
        for (int size : {16, 32, 48, 64, 128, 256})
            QCOMPARE(icon.pixmap(QSize(size, size)).size(), QSize(size, size));
        QCOMPARE(icon.availableSizes().size(), 6);
    }

    void unreadableFileEndsTheRunAndANewOneCanStart()
    {
        QTemporaryDir src;
        WriteFile(src.filePath(QStringLiteral("a.pas")), Block(QStringLiteral("x")));
        QVERIFY(QFile::link(src.filePath(QStringLiteral("gone")), src.filePath(QStringLiteral("b.pas"))));
        TFakeMessageBoxes boxes;
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        window.PathBox()->SetValue(src.path());
        QTest::mouseClick(window.StartButton(), Qt::LeftButton);
        QCOMPARE(boxes.Calls.size(), 1);
        QCOMPARE(boxes.Calls[0].Kind, QStringLiteral("Error"));
        QVERIFY2(boxes.Calls[0].Text.contains(src.filePath(QStringLiteral("b.pas"))), qPrintable(boxes.Calls[0].Text));
        QVERIFY(window.StartButton()->isEnabled());
        QCOMPARE(window.StatusLabel()->text(), QStringLiteral("Lese: ") + src.filePath(QStringLiteral("b.pas")));
        QVERIFY(!QFile::exists(iniFile));

        QFile::remove(src.filePath(QStringLiteral("b.pas")));
        WriteFile(src.filePath(QStringLiteral("b.pas")), Block(QStringLiteral("x")));
        QTest::mouseClick(window.StartButton(), Qt::LeftButton);
        QCOMPARE(boxes.Calls.size(), 1);
        QCOMPARE(window.Grid()->ListView()->model()->rowCount(), 1);
    }

    void closingDuringARunWritesOnceAndEndsTheRun()
    {
        QTemporaryDir src;
        WriteFile(src.filePath(QStringLiteral("a.pas")), Block(QStringLiteral("x")));
        WriteFile(src.filePath(QStringLiteral("b.pas")), Block(QStringLiteral("x")));
        TFakeMessageBoxes boxes;
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        window.show();
        window.PathBox()->SetValue(src.path());
        // The close request arrives while the run lets the window process its messages.
        QTimer::singleShot(0, &window, [&] {
            QVERIFY(window.Running());
            window.close();
            window.close();
        });
        QTest::mouseClick(window.StartButton(), Qt::LeftButton);
        QVERIFY(boxes.Calls.isEmpty());
        QVERIFY(!window.Running());
        QCOMPARE(window.Grid()->ListView()->model()->rowCount(), 0);
        const QString ini = ReadFile(iniFile);
        QVERIFY2(ini.contains(QStringLiteral("frmAnalyse.Width=")), qPrintable(ini));
        // The settings come from the close alone: the ended run saved nothing of its own.
        QVERIFY(ini.contains(QStringLiteral("Path=") + ExecutableFolder()));
    }

    void progressStepFollowsTheNumberOfLines_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("step");
        QTest::newRow("0") << 0 << 1;
        QTest::newRow("149") << 149 << 1;
        QTest::newRow("150") << 150 << 2;
        QTest::newRow("224") << 224 << 2;
        QTest::newRow("225") << 225 << 3;
    }
    void progressStepFollowsTheNumberOfLines()
    {
        QFETCH(int, lines);
        QFETCH(int, step);
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        window.DupeCompareProgress(nullptr, tw::TDupeProgressKind::dpStart, lines);
        QCOMPARE(window.ProgressStep(), step);
        QCOMPARE(window.ProgressBar()->maximum(), lines);
    }

    void remainingTime()
    {
        QCOMPARE(TfrmAnalyse::RemainingTimeMs(0, 100, 5000), qint64(0));
        QCOMPARE(TfrmAnalyse::RemainingTimeMs(25, 100, 1000), qint64(3000));
        QCOMPARE(TfrmAnalyse::RemainingTimeMs(100, 100, 1000), qint64(0));
    }

    void lookAndFeelMapping()
    {
        QCOMPARE(TfrmAnalyse::StyleName(2, true), QString());
        QCOMPARE(TfrmAnalyse::StyleName(0, true), QString());
        QCOMPARE(TfrmAnalyse::StyleName(2, false), QStringLiteral("Fusion"));
        QCOMPARE(TfrmAnalyse::StyleName(7, false), QStringLiteral("Fusion"));
        QCOMPARE(TfrmAnalyse::StyleName(0, false), QStringLiteral("Windows"));
    }

    void folderFilterOffersOnlyRealFolders()
    {
        QTemporaryDir dir;
        WriteFile(dir.filePath(QStringLiteral("file.pas")), QString());
        QVERIFY(TPathBox::cxEdtPathnamePropertiesAddFolder(QFileInfo(dir.path())));
        QVERIFY(TPathBox::cxEdtPathnamePropertiesAddFolder(QFileInfo(QStringLiteral("/"))));
        QVERIFY(!TPathBox::cxEdtPathnamePropertiesAddFolder(QFileInfo(QStringLiteral("/proc"))));
        QVERIFY(!TPathBox::cxEdtPathnamePropertiesAddFolder(QFileInfo(QStringLiteral("/sys/kernel"))));
        QVERIFY(!TPathBox::cxEdtPathnamePropertiesAddFolder(QFileInfo(dir.filePath(QStringLiteral("missing")))));
        QVERIFY(!TPathBox::cxEdtPathnamePropertiesAddFolder(QFileInfo(dir.filePath(QStringLiteral("file.pas")))));

        TPathBox box;
        box.SetValue(dir.filePath(QStringLiteral("file.pas")));
        QCOMPARE(box.SelectedPath(), dir.filePath(QStringLiteral("file.pas")));
        box.SetValue(dir.filePath(QStringLiteral("nothing here")));
        QCOMPARE(box.SelectedPath(), QString());
        QCOMPARE(box.Text(), dir.filePath(QStringLiteral("nothing here")));
    }

    void layoutAndColumnWidthsComeBackAtTheNextStart()
    {
        {
            TfrmAnalyse window({QStringLiteral("twinwatch")});
            window.show();
            window.move(40, 50);
            window.resize(700, 560);
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.Grid()->ListView()->header()->resizeSection(2, 123);
            window.close();
        }
        const QString ini = ReadFile(iniFile);
        QVERIFY2(ini.contains(QStringLiteral("frmAnalyse.Width=700")), qPrintable(ini));
        QVERIFY(ini.contains(QStringLiteral("frmAnalyse.Height=560")));
        QVERIFY(ini.contains(QStringLiteral("frmAnalyse.lvDupe.Columns[0].Width=")));
        QVERIFY(!ini.contains(QStringLiteral("frmAnalyse.lvDupe.Columns[0].Left")));
        QVERIFY(!ini.contains(QStringLiteral("frmAnalyse.lvDupe.Columns[0].Height")));
        QVERIFY(ini.contains(QStringLiteral("frmAnalyse.pnlMemo.Height=")));
        QVERIFY(ini.contains(QStringLiteral("frmAnalyse.Font.Name=")));

        TfrmAnalyse again({QStringLiteral("twinwatch")});
        QCOMPARE(again.size(), QSize(700, 560));
        QCOMPARE(again.Layout().FindElement(QStringLiteral("frmAnalyse.lvDupe.Columns[0]"))->Width,
                 ini.section(QStringLiteral("frmAnalyse.lvDupe.Columns[0].Width="), 1).section(QLatin1Char('\n'), 0, 0).trimmed().toInt());
    }

    void exportWritesTheListAsShown()
    {
        // Non-ASCII names, a sort by "Quelle" and a filter on "Ziel": the sheet is the list as shown.
        QTemporaryDir src;
        // The filter text "~" stands in no temporary folder name, only in the names it keeps.
        const QString names[] = {QStringLiteral("Größe~.pas"), QStringLiteral("ärger~.pas"), QStringLiteral("日本.pas"),
                                 QStringLiteral("zeta.pas")};
        for (const QString& name : names)
            WriteFile(src.filePath(name), Block(QStringLiteral("x")));
        WriteFile(src.filePath(QStringLiteral("other1~.pas")), Block(QStringLiteral("y"), 6));
        WriteFile(src.filePath(QStringLiteral("other2~.pas")), Block(QStringLiteral("y"), 6));
        TFakeMessageBoxes boxes;
        boxes.ConfirmAnswer = false;
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        window.PathBox()->SetValue(src.path());
        window.btnStartClick();
        QTreeView* list = window.Grid()->ListView();
        QCOMPARE(list->model()->rowCount(), 4);
        list->sortByColumn(2, Qt::DescendingOrder);
        window.Grid()->ListProxy()->SetColumnFilter(3, QStringLiteral("PAS"));
        window.Grid()->ListProxy()->SetColumnFilter(2, QStringLiteral("~"));

        QStringList header;
        for (int column = 0; column < list->model()->columnCount(); ++column)
            header.append(list->model()->headerData(column, Qt::Horizontal).toString());
        QList<QStringList> shown{header};
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < list->model()->columnCount(); ++column)
                cells.append(list->model()->index(row, column).data().toString());
            shown.append(cells);
        }
        QVERIFY(shown.size() >= 3);
        QCOMPARE(header.value(1), QStringLiteral("Anzahl"));
        QCOMPARE(header.value(8), QStringLiteral("Länge"));

        struct TDialogs : IExportDialogs {
            QString Answer;
            QStringList Opened;
            QString AskSaveFileName(QWidget*, const QString&) override { return Answer; }
            void OpenFile(const QString& fileName) override { Opened.append(fileName); }
        } dialogs;
        QTemporaryDir out;
        dialogs.Answer = out.filePath(QStringLiteral("Ergebnis"));
        ExportGrid(&window, window.Grid()->ActiveView(), QStringLiteral("Twinwatch"), dialogs);
        const TXlsSheet sheet = ReadXlsBack(out.filePath(QStringLiteral("Ergebnis.xls")));
        QVERIFY2(sheet.Ok, qPrintable(sheet.Error));
        QCOMPARE(sheet.Rows, shown);
        // The filter left out the pair from 日本.pas; the other non-ASCII names survive.
        QCOMPARE(sheet.Rows.size(), 4);
        QStringList sources;
        for (qsizetype row = 1; row < sheet.Rows.size(); ++row)
            sources.append(QFileInfo(sheet.Rows[row][2]).fileName());
        QVERIFY2(sources.contains(QStringLiteral("Größe~.pas")) && sources.contains(QStringLiteral("ärger~.pas"))
                     && !sources.contains(QStringLiteral("日本.pas")),
                 qPrintable(sources.join(QLatin1Char(' '))));
        QCOMPARE(boxes.Calls.last().Text, QStringLiteral("Erzeugte Datei %1 anzeigen").arg(out.filePath(QStringLiteral("Ergebnis.xls"))));
        QVERIFY(dialogs.Opened.isEmpty());

        // A target that cannot be written: an error naming the file, no question.
        const int calls = boxes.Calls.size();
        dialogs.Answer = out.filePath(QStringLiteral("missing/Ergebnis.xls"));
        QVERIFY_THROWS_EXCEPTION(std::exception, ExportGrid(&window, window.Grid()->ActiveView(), QStringLiteral("Twinwatch"), dialogs));
        QCOMPARE(boxes.Calls.size(), calls);
    }

private:
    std::optional<TScratchSettingsFile> settings;
    QString iniFile;
};

QTEST_MAIN(TMainWindowTest)
#include "tst_mainwindow.moc"
