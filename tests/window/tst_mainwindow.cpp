// The main window on the offscreen platform: runs over fixture folders, the settings
// file it writes, the language switch and the layout kept across starts.
#include "app/MainWindow.h"
#include "app/PathBox.h"
#include "app/SettingsFile.h"
#include "app/StatusLabel.h"
#include "views/Edit.h"
#include "views/ResultGrid.h"
#include "views/export/ExportGrid.h"
#include "views/models/ListProxy.h"

#include "texts/Localizer.h"

#include "FakeMessageBoxes.h"
#include "RecordingEditor.h"
#include "TestFiles.h"
#include "XlsReadBack.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <numeric>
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

// Two files that share one block of five lines: one pair.
void WriteOnePair(const QTemporaryDir& dir)
{
    WriteFile(dir.filePath(QStringLiteral("a.pas")), Block(QStringLiteral("x")));
    WriteFile(dir.filePath(QStringLiteral("b.pas")), Block(QStringLiteral("x")));
}

// Shown and active, so that its shortcuts work.
bool ShowActive(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

// The stored widths of the list columns "Quelle" to "Länge", read from the file's text.
QList<int> StoredColumnWidths(const QString& ini)
{
    QList<int> widths;
    for (int n = 0; n < 7; ++n) {
        const QRegularExpression key(QStringLiteral("^frmAnalyse\\.lvDupe\\.Columns\\[%1\\]\\.Width=(\\d+)$").arg(n),
                                     QRegularExpression::MultilineOption);
        widths.append(key.match(ini).captured(1).toInt());
    }
    return widths;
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

    void returnInThePathBoxAndF5StartASearch_data()
    {
        QTest::addColumn<bool>("inPathBox");
        QTest::addColumn<int>("key");
        QTest::newRow("Return in the path box") << true << int(Qt::Key_Return);
        QTest::newRow("Enter in the path box") << true << int(Qt::Key_Enter);
        QTest::newRow("F5 in the path box") << true << int(Qt::Key_F5);
        QTest::newRow("F5 in the list") << false << int(Qt::Key_F5);
    }
    void returnInThePathBoxAndF5StartASearch()
    {
        QFETCH(bool, inPathBox);
        QFETCH(int, key);
        QTemporaryDir src;
        WriteOnePair(src);
        TFakeMessageBoxes boxes;
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        QVERIFY(ShowActive(window));
        window.PathBox()->SetValue(src.path());
        QWidget* target = inPathBox ? static_cast<QWidget*>(window.PathBox()->ComboBox()->lineEdit())
                                    : static_cast<QWidget*>(window.Grid()->ListView());
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
        QTRY_COMPARE(window.Grid()->ListView()->model()->rowCount(), 1);
        QVERIFY(boxes.Calls.isEmpty());
        QCOMPARE(window.PathBox()->Text(), src.path());
    }

    void windowMenuCommandsHaveShortcuts()
    {
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        for (const QAction* action : window.WindowMenu()->actions()) {
            if (action->isSeparator())
                continue;
            QVERIFY2(!action->shortcut().isEmpty(), qPrintable(action->objectName()));
            QVERIFY(window.actions().contains(action));
        }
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

    void progressBarIsStillAndEmptyAfterARun_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("exactly one pair") << QStringList{Block(QStringLiteral("x")), Block(QStringLiteral("x"))};
        QTest::newRow("no line after any marker")
            << QStringList{QStringLiteral("unit a;\n  a := 1;\n"), QStringLiteral("unit b;\n  b := 1;\n")};
        QTest::newRow("no pair") << QStringList{Block(QStringLiteral("x")), Block(QStringLiteral("y"))};
    }
    void progressBarIsStillAndEmptyAfterARun()
    {
        QFETCH(QStringList, texts);
        QTemporaryDir src;
        for (int k = 0; k < texts.size(); ++k)
            WriteFile(src.filePath(QStringLiteral("f%1.pas").arg(k)), texts[k]);
        TFakeMessageBoxes boxes;
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        window.show();
        window.PathBox()->SetValue(src.path());
        window.btnStartClick();
        // A range of 0..0 is Qt's "busy" bar, which moves on its own.
        QVERIFY2(window.ProgressBar()->maximum() > window.ProgressBar()->minimum(),
                 qPrintable(QStringLiteral("%1..%2").arg(window.ProgressBar()->minimum()).arg(window.ProgressBar()->maximum())));
        QCOMPARE(window.ProgressBar()->value(), window.ProgressBar()->minimum());
    }

    void longFileNamesAreCutAndNeverWidenTheWindow()
    {
        // A file that cannot be read leaves its name in the status line.
        QTemporaryDir src;
        const QString deep = src.filePath(QString(120, u'd') + QLatin1Char('/') + QString(120, u'e'));
        QVERIFY(QDir().mkpath(deep));
        WriteFile(src.filePath(QStringLiteral("a.pas")), Block(QStringLiteral("x")));
        const QString missing = deep + QStringLiteral("/b.pas");
        QVERIFY(QFile::link(src.filePath(QStringLiteral("gone")), missing));
        TFakeMessageBoxes boxes;
        {
            TfrmAnalyse window({QStringLiteral("twinwatch")});
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.PathBox()->SetValue(src.path());
            window.RecurseBox()->setChecked(true);
            QTest::mouseClick(window.StartButton(), Qt::LeftButton);
            QCoreApplication::processEvents();
            QCOMPARE(boxes.Calls.size(), 1);
            TStatusLabel* status = window.StatusLabel();
            QCOMPARE(status->text(), QStringLiteral("Lese: ") + missing);
            QCOMPARE(window.width(), 650);
            QVERIFY(window.StartButton()->geometry().right() < window.width());
            const QString shown = status->DisplayedText();
            QVERIFY2(shown.startsWith(QStringLiteral("Lese: ")) && shown.endsWith(QStringLiteral("/b.pas"))
                         && shown.contains(QChar(0x2026)),
                     qPrintable(shown));
            QVERIFY(status->fontMetrics().horizontalAdvance(shown) <= status->contentsRect().width());
            window.close();
        }
        QVERIFY2(ReadFile(iniFile).contains(QStringLiteral("frmAnalyse.Width=650")), qPrintable(ReadFile(iniFile)));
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

    void columnWidthsStayPutAcrossStarts()
    {
        const QList<int> given = {300, 200, 90, 90, 90, 90, 100};
        QString ini = QStringLiteral("[Layout]\nfrmAnalyse.Left=30\nfrmAnalyse.Top=40\nfrmAnalyse.Width=900\n"
                                     "frmAnalyse.Height=600\n");
        for (int n = 0; n < given.size(); ++n)
            ini += QStringLiteral("frmAnalyse.lvDupe.Columns[%1].Width=%2\n").arg(n).arg(given[n]);
        WriteFile(iniFile, ini);

        QList<QList<int>> afterStart;
        for (int start = 0; start < 3; ++start) {
            TfrmAnalyse window({QStringLiteral("twinwatch")});
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QCOMPARE(window.size(), QSize(900, 600));
            QTest::qWait(50);
            QHeaderView* header = window.Grid()->ListView()->header();
            // "#" and "Anzahl" have no stored width and keep the one they start with.
            QCOMPARE(header->sectionSize(0), 80);
            QCOMPARE(header->sectionSize(1), 60);
            int total = 0;
            for (int column = 0; column < header->count(); ++column)
                total += header->sectionSize(column);
            QCOMPARE(total, window.Grid()->ListView()->viewport()->width());
            window.close();
            afterStart.append(StoredColumnWidths(ReadFile(iniFile)));
        }
        // The first start fits the given widths to the window in their proportions ...
        const QList<int>& first = afterStart[0];
        const double scale = std::accumulate(first.begin(), first.end(), 0.0) / std::accumulate(given.begin(), given.end(), 0.0);
        for (int n = 0; n < given.size(); ++n)
            QVERIFY2(std::abs(first[n] - given[n] * scale) <= 1.0, qPrintable(QStringLiteral("column %1: %2").arg(n).arg(first[n])));
        // ... and from then on nothing moves without the user.
        QCOMPARE(afterStart[1], first);
        QCOMPARE(afterStart[2], first);
    }

    void jumpThatRemovesFiltersSaysSoInTheStatusLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("status");
        QTest::newRow("German") << QStringList{QStringLiteral("twinwatch")}
                                << QStringLiteral("Spaltenfilter aufgehoben, damit das Duplikat in der Liste sichtbar ist: "
                                                  "Quelle, Länge");
        QTest::newRow("English") << QStringList{QStringLiteral("twinwatch"), QStringLiteral("/EN")}
                                 << QStringLiteral("Column filter removed so that the duplicate shows in the list: "
                                                   "Source, Length");
    }
    void jumpThatRemovesFiltersSaysSoInTheStatusLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, status);
        QTemporaryDir src;
        WriteFile(src.filePath(QStringLiteral("a.pas")), Block(QStringLiteral("x")));
        WriteFile(src.filePath(QStringLiteral("b.pas")), Block(QStringLiteral("x")));
        WriteFile(src.filePath(QStringLiteral("zz1.pas")), Block(QStringLiteral("y"), 6));
        WriteFile(src.filePath(QStringLiteral("zz2.pas")), Block(QStringLiteral("y"), 6));
        TFakeMessageBoxes boxes;
        {
            TfrmAnalyse window(arguments);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.PathBox()->SetValue(src.path());
            window.btnStartClick();
            TResultGrid* grid = window.Grid();
            // Only the pair of zz1 and zz2 passes the filters.
            grid->ListProxy()->SetColumnFilter(2, QStringLiteral("zz"));
            grid->ListProxy()->SetColumnFilter(3, QStringLiteral(".pas"));
            grid->ListProxy()->SetColumnFilter(8, QStringLiteral("6"));
            QCOMPARE(grid->ListView()->model()->rowCount(), 1);

            grid->ShowHierarchy();
            QTreeView* master = grid->MasterView();
            QModelIndex group;
            for (int row = 0; row < master->model()->rowCount(); ++row)
                if (master->model()->index(row, 8).data().toInt() == 5)
                    group = master->model()->index(row, 0);
            master->expand(group);
            const QModelIndex detail = master->model()->index(0, 2, group);
            QVERIFY(detail.isValid());
            QTest::mouseClick(master->viewport(), Qt::LeftButton, Qt::ControlModifier, master->visualRect(detail).center());
            QCOMPARE(grid->ActiveView(), grid->ListView());
            QCOMPARE(grid->ListProxy()->FilteredColumns(), QList<int>({3}));
            QCOMPARE(window.StatusLabel()->text(), status);
        }
        Localizer().Initialise();
    }

    void openInEditorFromTheListAndTheComparisonWindow()
    {
        QTemporaryDir editorDir;
        const QString editor = WriteRecordingEditor(editorDir);
        const QString args = editorDir.filePath(QStringLiteral("args"));
        WriteFile(iniFile, QStringLiteral("[Config]\nEditor=%1 -g %f:%l\n").arg(editor));
        QTemporaryDir src;
        // A name that a shell would take apart.
        const QString hostile = src.filePath(QStringLiteral("it's a \"test\"; $(id) %l & x.pas"));
        WriteFile(hostile, Block(QStringLiteral("x")));
        WriteFile(src.filePath(QStringLiteral("b.pas")), QStringLiteral("unit b;\n") + Block(QStringLiteral("x")));
        TFakeMessageBoxes boxes;
        TfrmAnalyse window({QStringLiteral("twinwatch")});
        QVERIFY(ShowActive(window));
        window.PathBox()->SetValue(src.path());
        window.btnStartClick();
        QTreeView* list = window.Grid()->ListView();
        QCOMPARE(list->model()->rowCount(), 1);
        const auto cell = [list](int column) { return list->model()->index(0, column).data().toString(); };

        // The list's command, by its shortcut: the source side at its first line.
        list->setFocus();
        list->setCurrentIndex(list->model()->index(0, 2));
        QTest::keyClick(list, Qt::Key_E, Qt::ControlModifier);
        QTRY_VERIFY(QFile::exists(args));
        QCOMPARE(RecordedArguments(editorDir), QStringList({QStringLiteral("-g"), cell(2) + u':' + cell(4)}));
        QVERIFY(cell(2) == hostile || cell(3) == hostile);

        // The comparison window: the focused editor's file, also from its popup menu.
        window.ShowComparison(cell(2), cell(3), cell(4).toInt(), cell(6).toInt(), cell(5).toInt(), cell(7).toInt());
        TfrmEdit* edit = window.findChild<TfrmEdit*>();
        QVERIFY(edit);
        edit->DestEditor()->setFocus();
        QFile::remove(args);
        edit->OpenInEditorAction()->trigger();
        QTRY_VERIFY(QFile::exists(args));
        QCOMPARE(RecordedArguments(editorDir), QStringList({QStringLiteral("-g"), cell(3) + u':' + cell(6)}));
        const std::unique_ptr<QMenu> menu(edit->EditorMenu(edit->SourceEditor()));
        QVERIFY(menu->actions().contains(edit->OpenInEditorAction()));
        QFile::remove(args);
        edit->OpenInEditorAction()->trigger();
        QTRY_VERIFY(QFile::exists(args));
        QCOMPARE(RecordedArguments(editorDir), QStringList({QStringLiteral("-g"), cell(2) + u':' + cell(4)}));
        QVERIFY(boxes.Calls.isEmpty());

        // A program that is not there: an error box that names the command and where it is set.
        WriteFile(iniFile, QStringLiteral("[Config]\nEditor=/nonexistent/editor %f\n"));
        window.Grid()->findChild<QAction*>(QStringLiteral("meOpenInEditor"))->trigger();
        QCOMPARE(boxes.Calls.size(), 1);
        QCOMPARE(boxes.Calls[0].Kind, QStringLiteral("Error"));
        QVERIFY2(boxes.Calls[0].Text.contains(QStringLiteral("/nonexistent/editor %f")) && boxes.Calls[0].Text.contains(iniFile),
                 qPrintable(boxes.Calls[0].Text));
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
