// SPDX-License-Identifier: GPL-3.0-or-later
// The main window with a project file (.twinwatch.ini) above the searched folder: its
// settings go before those of twinwatch.ini for the search, the status line names it,
// and a fault in it is told in the window's language.
#include "app/MainWindow.h"
#include "app/PathBox.h"
#include "app/StatusLabel.h"
#include "views/ResultGrid.h"

#include "texts/Localizer.h"

#include "tests/settings/FakeMessageBoxes.h"
#include "tests/settings/TestFiles.h"
#include "tests/window/WindowTestSupport.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <optional>

namespace {

// Five lines that all the files share, so that two files written from them form a pair.
const QList<QByteArray> Shared{"s1 := 1", "s2 := 2", "s3 := 3", "s4 := 4", "s5 := 5"};

} // namespace

class TProjectWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() { settings.emplace(); }
    void cleanup()
    {
        settings.reset();
        // Initialise() is called again after each test, since rows here build windows in both
        // languages.
        Localizer().Initialise();
    }

    // Each row: what twinwatch.ini's Config says, what the project file says, the files,
    // and the pairs the window shows with the project file and without it.
    void theProjectFileGoesBeforeConfigAndTheStatusLineNamesIt_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QByteArray>("project");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QByteArray>("marker");
        QTest::addColumn<int>("withProject");
        QTest::addColumn<int>("withoutProject");
        const QStringList ab{QStringLiteral("src/a.pas"), QStringLiteral("src/b.pas")};
        // The five shared lines reach 4 but not 6: MinLines=4 alone finds the pair, min-lines = 6
        // from the project file finds none.
        QTest::newRow("min-lines over MinLines") << QByteArray("MinLines=4") << QByteArray("min-lines = 6") << ab
                                                 << QByteArray("implementation") << 0 << 1;
        // Config's start line does not occur in the files, so without the project file nothing is
        // compared; the project's start line is the marker the files carry.
        QTest::newRow("start-line over StartLine")
            << QByteArray("StartLine=IMPLEMENTATION") << QByteArray("start-line = \xC3\xA4nderung") << ab
            << QByteArray("\xC3\xA4nderung") << 1 << 0;
        // The files end in .inc, so only the project's extension finds them.
        QTest::newRow("extensions over Extensions")
            << QByteArray("Extensions=pas") << QByteArray("extensions = inc")
            << QStringList{QStringLiteral("src/a.inc"), QStringLiteral("src/b.inc")} << QByteArray("implementation") << 1
            << 0;
        // The file's pattern is relative to its folder, so "b.pas" leaves src/b.pas in;
        // Config's, relative to the searched folder, would leave it out.
        QTest::newRow("exclude over Exclude, relative to the project's folder")
            << QByteArray("Exclude=b.pas") << QByteArray("exclude = b.pas") << ab << QByteArray("implementation") << 1
            << 0;
    }

    void theProjectFileGoesBeforeConfigAndTheStatusLineNamesIt()
    {
        QFETCH(QByteArray, config);
        QFETCH(QByteArray, project);
        QFETCH(QStringList, files);
        QFETCH(QByteArray, marker);
        QFETCH(int, withProject);
        QFETCH(int, withoutProject);
        QTemporaryDir root;
        // A .git folder marks root as the top of a work tree.
        QDir().mkpath(root.filePath(QStringLiteral(".git")));
        for (const QString& file : files) {
            QDir().mkpath(QFileInfo(root.filePath(file)).path());
            // Both files are written from the same marker and lines, so they can form a pair
            // whenever the settings let them.
            WriteBytes(root.filePath(file), MarkedUnit(marker, Shared));
        }
        WriteBytes(settings->Name(), "[Config]\n" + config + "\n");
        const QString projectFile = root.filePath(QStringLiteral(".twinwatch.ini"));

        // Each language with and without the project file, four windows in all, each built after
        // the project file was written or removed.
        for (const bool english : {false, true}) {
            for (const bool withFile : {true, false}) {
                if (withFile)
                    WriteBytes(projectFile, "[Search]\n" + project + "\n");
                else
                    QFile::remove(projectFile);
                TFakeMessageBoxes boxes;
                TfrmAnalyse window(WindowArguments(english));
                window.PathBox()->SetValue(root.filePath(QStringLiteral("src")));
                QVERIFY(SearchAndWait(window));
                const int rows = window.Grid()->ListView()->model()->rowCount();
                // Each window has the settings file and the project file as they are at that
                // moment.
                QCOMPARE(rows, withFile ? withProject : withoutProject);
                const QString note = (english ? QStringLiteral("Project file: ") : QStringLiteral("Projektdatei: "))
                    + projectFile;
                // The note appears only while the project file exists, in the language of the
                // window.
                QCOMPARE(window.StatusLabel()->text().contains(note), withFile);
                // The settings of twinwatch.ini stay as they were.
                QVERIFY2(ReadBytes(settings->Name()).contains(config), ReadBytes(settings->Name()).constData());
            }
        }
    }

    void aFaultInTheProjectFileIsToldInTheWindowsLanguage_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QByteArray>("project");
        QTest::addColumn<QString>("message"); // %1 = the project file
        QTest::newRow("unknown key") << false << QByteArray("[Search]\n\nrecurse = 1\n")
                                     << QStringLiteral("Fehler in der Projektdatei %1, Zeile 3: unbekannter Schlüssel \"recurse\"");
        QTest::newRow("unknown key, English") << true << QByteArray("[Search]\n\nrecurse = 1\n")
                                              << QStringLiteral("Error in the project file %1, line 3: unknown key \"recurse\"");
        QTest::newRow("a bad value") << false << QByteArray("[Search]\nwhole-file = ja\n")
                                     << QStringLiteral("Fehler in der Projektdatei %1, Zeile 2: Schlüssel \"whole-file\": "
                                                       "\"ja\" ist kein gültiger Wert (erwartet: 0 oder 1)");
        QTest::newRow("a bad value, English")
            << true << QByteArray("[Search]\nmin-lines = many\n")
            << QStringLiteral("Error in the project file %1, line 2: key \"min-lines\": \"many\" is no valid value "
                              "(expected a whole number from 0 to 2147483647)");
        QTest::newRow("a key given twice") << false << QByteArray("[Search]\nmin-lines = 5\nmin-lines = 6\n")
                                           << QStringLiteral("Fehler in der Projektdatei %1, Zeile 3: Schlüssel "
                                                             "\"min-lines\" steht zweimal (zuerst in Zeile 2)");
    }

    void aFaultInTheProjectFileIsToldInTheWindowsLanguage()
    {
        QFETCH(bool, english);
        QFETCH(QByteArray, project);
        QFETCH(QString, message);
        QTemporaryDir root;
        QDir().mkpath(root.filePath(QStringLiteral(".git")));
        WriteOnePair(root.filePath(QStringLiteral("src")));
        const QString projectFile = root.filePath(QStringLiteral(".twinwatch.ini"));
        WriteBytes(projectFile, project);
        TFakeMessageBoxes boxes;
        TfrmAnalyse window(WindowArguments(english));
        window.PathBox()->SetValue(root.filePath(QStringLiteral("src")));
        // Clicked directly rather than through SearchAndWait, since no search is meant to start.
        window.StartButton()->click();
        // No search starts: the box says why.
        QVERIFY(!window.Running());
        // Exactly one box: the fault is told once.
        QCOMPARE(boxes.Calls.size(), 1);
        QCOMPARE(boxes.Calls[0].Kind, QStringLiteral("Error"));
        QCOMPARE(boxes.Calls[0].Text, message.arg(projectFile));
        // The grid stays empty, as no search ran.
        QCOMPARE(window.Grid()->ListView()->model()->rowCount(), 0);
    }

private:
    std::optional<TScratchSettingsFile> settings;
};

QTEST_MAIN(TProjectWindowTest)
#include "tst_project.moc"
