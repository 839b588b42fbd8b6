// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's settings in section Config and the font keys of Layout.

#include "tests/settings/TestFiles.h"

#include <optional>
#include "settings/IniFile.h"
#include "app/Settings.h"
#include "settings/SettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

class TestSettings : public QObject {
    Q_OBJECT

private:
    // std::optional lets init() build a fresh scratch settings file before each test function and
    // cleanup() destroy it afterwards; File() is valid only between the two.
    std::optional<TScratchSettingsFile> m_settings;
    QString File() const { return m_settings->Name(); }

    // Loads with a fixed default path, font name and font size, which is where noFile's values for
    // Path, FontName and FontSize come from.
    static TSettings Load()
    {
        TSettings settings;
        LoadSettings(settings, QStringLiteral("/opt/tw/"), QStringLiteral("MS Sans Serif"), 8);
        return settings;
    }
    QString Stored(const QString& section, const QString& key) const
    {
        return TIniFile(File()).ReadString(section, key, QStringLiteral("<none>"));
    }

private slots:
    void init() { m_settings.emplace(); }
    void cleanup() { m_settings.reset(); }

    // With no file, every field takes its default. Saving then writes Config and Layout in a fixed
    // key order, and the exact bytes pin that order and the writing of booleans as 0 and 1.
    void noFile()
    {
        const TSettings s = Load();
        QCOMPARE(s.Path, QString("/opt/tw/"));
        QCOMPARE(s.StartLine, QString("IMPLEMENTATION"));
        QCOMPARE(s.MinLines, 4);
        QCOMPARE(s.Indexed, true);
        QCOMPARE(s.Recurse, false);
        QCOMPARE(s.UiStyle, 2);
        QCOMPARE(s.NativeStyle, true);
        QCOMPARE(s.UseFileList, false);
        QCOMPARE(s.Extensions, QString("pas"));
        QCOMPARE(s.WholeFile, false);
        QCOMPARE(s.Exclude, QString());
        QCOMPARE(s.SkipComments, false);
        QCOMPARE(s.IgnoreIdentifiers, false);
        QCOMPARE(s.IgnoreLiterals, false);
        QCOMPARE(s.MaxGapLines, 0);
        QCOMPARE(s.MinTokens, -1);
        QCOMPARE(s.EveryRun, false);
        QCOMPARE(s.Gitignore, false);
        QCOMPARE(s.ShowKnown, false);
        QCOMPARE(s.FontName, QString("MS Sans Serif"));
        QCOMPARE(s.FontSize, 8);

        // UiStyle and NativeStyle are missing from the expected bytes because they are only read,
        // and no [History] section appears because the history is empty.
        SaveSettings(s);
        QCOMPARE(ReadBytes(File()), QByteArray("[Config]\n"
                                               "Path=/opt/tw/\n"
                                               "StartLine=IMPLEMENTATION\n"
                                               "MinLines=4\n"
                                               "Indexed=1\n"
                                               "Recurse=0\n"
                                               "UseFileList=0\n"
                                               "Extensions=pas\n"
                                               "WholeFile=0\n"
                                               "Exclude=\n"
                                               "SkipComments=0\n"
                                               "IgnoreIdentifiers=0\n"
                                               "IgnoreLiterals=0\n"
                                               "MaxGapLines=0\n"
                                               "MinTokens=-1\n"
                                               "EveryRun=0\n"
                                               "Gitignore=0\n"
                                               "ShowKnown=0\n"
                                               "[Layout]\n"
                                               "frmAnalyse.Font.Name=MS Sans Serif\n"
                                               "frmAnalyse.Font.Size=8\n"));
    }

    // MinLines is raised to at least 4; a value that is not a number, or a negative one, also
    // gives 4. "$10" is read as hexadecimal 16 and written back in decimal.
    void minLines_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("loadedValue");
        QTest::addColumn<QString>("writtenBack");
        QTest::newRow("2 is raised") << "2" << 4 << "4";
        QTest::newRow("4") << "4" << 4 << "4";
        QTest::newRow("10 stays") << "10" << 10 << "10";
        QTest::newRow("abc gives the default") << "abc" << 4 << "4";
        QTest::newRow("hexadecimal") << "$10" << 16 << "16";
        QTest::newRow("negative") << "-5" << 4 << "4";
    }

    void minLines()
    {
        QFETCH(QString, stored);
        QFETCH(int, loadedValue);
        QFETCH(QString, writtenBack);
        // Only the one key is written, so the file otherwise has nothing, and SaveSettings
        // rewrites the key with the value that was loaded.
        WriteBytes(File(), "[Config]\nMinLines=" + stored.toUtf8() + "\n");
        const TSettings s = Load();
        QCOMPARE(s.MinLines, loadedValue);
        SaveSettings(s);
        QCOMPARE(Stored("Config", "MinLines"), writtenBack);
    }

    void startLineIsUpperCased()
    {
        // A lower-case marker is loaded and saved in upper case.
        WriteBytes(File(), "[Config]\nStartLine=implementation\n");
        const TSettings s = Load();
        QCOMPARE(s.StartLine, QString("IMPLEMENTATION"));
        SaveSettings(s);
        QCOMPARE(Stored("Config", "StartLine"), QString("IMPLEMENTATION"));
    }

    // The marker is upper-cased as the search compares lines: by the Windows-1252 byte
    // table over its UTF-8 bytes, so a letter beyond ASCII keeps its case.
    void startLineIsUpperCasedAsTheSearchComparesLines()
    {
        WriteBytes(File(), "[Config]\nStartLine=\xC3\xA4nderung\n");
        const TSettings s = Load();
        QCOMPARE(s.StartLine, QString::fromUtf8("\xC3\xA4NDERUNG"));
    }

    // Any nonzero number is true (2, -1, "0x1", "$1") and 0 is false. A value that is no number
    // ("yes", "on", "true", empty) gives the key's default: true for Indexed and NativeStyle,
    // false for the rest.
    void booleans_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("expected");
        QTest::newRow("Indexed 2") << "Indexed" << "2" << true;
        QTest::newRow("Indexed 0") << "Indexed" << "0" << false;
        QTest::newRow("Indexed yes gives default true") << "Indexed" << "yes" << true;
        QTest::newRow("Recurse 0x1") << "Recurse" << "0x1" << true;
        QTest::newRow("Recurse yes gives default false") << "Recurse" << "yes" << false;
        QTest::newRow("UseFileList 1") << "UseFileList" << "1" << true;
        QTest::newRow("WholeFile 1") << "WholeFile" << "1" << true;
        QTest::newRow("WholeFile yes gives default false") << "WholeFile" << "yes" << false;
        QTest::newRow("NativeStyle 0") << "NativeStyle" << "0" << false;
        QTest::newRow("NativeStyle abc gives default true") << "NativeStyle" << "abc" << true;
        QTest::newRow("SkipComments 1") << "SkipComments" << "1" << true;
        QTest::newRow("SkipComments on gives default false") << "SkipComments" << "on" << false;
        QTest::newRow("IgnoreIdentifiers -1") << "IgnoreIdentifiers" << "-1" << true;
        QTest::newRow("IgnoreIdentifiers 0") << "IgnoreIdentifiers" << "0" << false;
        QTest::newRow("IgnoreLiterals $1") << "IgnoreLiterals" << "$1" << true;
        QTest::newRow("IgnoreLiterals true gives default false") << "IgnoreLiterals" << "true" << false;
        QTest::newRow("EveryRun 1") << "EveryRun" << "1" << true;
        QTest::newRow("EveryRun empty gives default false") << "EveryRun" << "" << false;
        QTest::newRow("Gitignore 1") << "Gitignore" << "1" << true;
        QTest::newRow("Gitignore yes gives default false") << "Gitignore" << "yes" << false;
        QTest::newRow("ShowKnown 1") << "ShowKnown" << "1" << true;
    }

    void booleans()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(bool, expected);
        // Section and key are written in lower case, so every row also shows that the lookup
        // ignores case.
        WriteBytes(File(), "[config]\n" + key.toLower().toUtf8() + "=" + stored.toUtf8() + "\n");
        const TSettings s = Load();
        // Maps each key name to its loaded field, so one test function covers every boolean; the
        // QVERIFY2 catches a row whose key has no entry here.
        const QHash<QString, bool> loaded = {
            {"Indexed", s.Indexed},           {"Recurse", s.Recurse},
            {"UseFileList", s.UseFileList},   {"WholeFile", s.WholeFile},
            {"NativeStyle", s.NativeStyle},   {"SkipComments", s.SkipComments},
            {"IgnoreIdentifiers", s.IgnoreIdentifiers}, {"IgnoreLiterals", s.IgnoreLiterals},
            {"EveryRun", s.EveryRun},         {"Gitignore", s.Gitignore},
            {"ShowKnown", s.ShowKnown},
        };
        QVERIFY2(loaded.contains(key), qPrintable(key));
        QCOMPARE(loaded.value(key), expected);
    }

    // The counts of edited copies: a gap cannot be negative, and every negative token
    // count means the search's default, written back as -1.
    void editedCopyCounts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("loadedValue");
        QTest::addColumn<QString>("writtenBack");
        QTest::newRow("gap absent") << "MaxGapLines" << QByteArray() << 0 << "0";
        QTest::newRow("gap 3") << "MaxGapLines" << QByteArray("MaxGapLines=3") << 3 << "3";
        // The lower-case key shows that the lookup ignores case; 40 shows that there is no upper
        // limit.
        QTest::newRow("gap 40 stays") << "MaxGapLines" << QByteArray("maxgaplines=40") << 40 << "40";
        QTest::newRow("gap negative") << "MaxGapLines" << QByteArray("MaxGapLines=-2") << 0 << "0";
        QTest::newRow("gap not a number") << "MaxGapLines" << QByteArray("MaxGapLines=two") << 0 << "0";
        // "$A" is hexadecimal, so 10 is loaded and 10 is written back in decimal.
        QTest::newRow("gap hexadecimal") << "MaxGapLines" << QByteArray("MaxGapLines=$A") << 10 << "10";
        QTest::newRow("tokens absent") << "MinTokens" << QByteArray() << -1 << "-1";
        QTest::newRow("tokens 0") << "MinTokens" << QByteArray("MinTokens=0") << 0 << "0";
        QTest::newRow("tokens 50") << "MinTokens" << QByteArray("MINTOKENS=50") << 50 << "50";
        QTest::newRow("tokens negative") << "MinTokens" << QByteArray("MinTokens=-7") << -1 << "-1";
        // "1.5" is not a whole number, so the default -1 is loaded, the same as when the key is
        // absent.
        QTest::newRow("tokens not a number") << "MinTokens" << QByteArray("MinTokens=1.5") << -1 << "-1";
    }

    void editedCopyCounts()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, line);
        QFETCH(int, loadedValue);
        QFETCH(QString, writtenBack);
        WriteBytes(File(), "[Config]\n" + line + "\n");
        const TSettings s = Load();
        // One data table serves both keys, so the key picks which field is compared.
        QCOMPARE(key == "MaxGapLines" ? s.MaxGapLines : s.MinTokens, loadedValue);
        SaveSettings(s);
        QCOMPARE(Stored("Config", key), writtenBack);
    }

    // UiStyle and NativeStyle can be set only by editing the file: read, never written.
    void lookIsReadButNeverWritten()
    {
        // Mixed-case keys and a comment line: the saved file must keep these bytes unchanged as
        // its start.
        const QByteArray before = "[Config]\nuistyle=3\nNATIVESTYLE=0\n; my look\n";
        WriteBytes(File(), before);
        TSettings s = Load();
        QCOMPARE(s.UiStyle, 3);
        QCOMPARE(s.NativeStyle, false);
        s.UiStyle = 1;
        s.NativeStyle = true;
        SaveSettings(s);
        const QByteArray after = ReadBytes(File());
        // The whole file is printed on failure to show what saving did to the user's lines.
        QVERIFY2(after.startsWith(before), after.constData());
        // Compared in lower case, so no style key in any spelling is added after the original
        // lines, even though the loaded values were changed.
        QVERIFY(!after.mid(before.size()).toLower().contains("style"));
    }

    void roundTrip()
    {
        // A key in Layout that the settings do not own is written first, to show that saving keeps
        // it.
        WriteBytes(File(), "[Layout]\nfrmAnalyse.Left=10\n");
        TSettings s;
        // A non-ASCII path, an extension list with blanks and mixed case, and exclude patterns
        // with ; and ** must all come back exactly as saved.
        s.Path = QStringLiteral("/home/jürgen/Quellen/");
        s.StartLine = QStringLiteral("INTERFACE");
        s.MinLines = 9;
        s.Indexed = false;
        s.Recurse = true;
        s.UseFileList = true;
        s.Extensions = QStringLiteral("pas, PP,inc");
        s.WholeFile = true;
        s.Exclude = QStringLiteral("backup/**;**/__history/**");
        s.SkipComments = true;
        s.IgnoreIdentifiers = true;
        s.IgnoreLiterals = true;
        s.MaxGapLines = 7;
        s.MinTokens = 45;
        s.EveryRun = true;
        s.FontName = QStringLiteral("DejaVu Sans");
        s.FontSize = 11;
        SaveSettings(s);

        const TSettings r = Load();
        QCOMPARE(r.Path, s.Path);
        QCOMPARE(r.StartLine, s.StartLine);
        QCOMPARE(r.MinLines, s.MinLines);
        QCOMPARE(r.Indexed, s.Indexed);
        QCOMPARE(r.Recurse, s.Recurse);
        QCOMPARE(r.UseFileList, s.UseFileList);
        QCOMPARE(r.Extensions, s.Extensions);
        QCOMPARE(r.WholeFile, s.WholeFile);
        QCOMPARE(r.Exclude, s.Exclude);
        QCOMPARE(r.SkipComments, s.SkipComments);
        QCOMPARE(r.IgnoreIdentifiers, s.IgnoreIdentifiers);
        QCOMPARE(r.IgnoreLiterals, s.IgnoreLiterals);
        QCOMPARE(r.MaxGapLines, s.MaxGapLines);
        QCOMPARE(r.MinTokens, s.MinTokens);
        QCOMPARE(r.EveryRun, s.EveryRun);
        QCOMPARE(r.FontName, s.FontName);
        QCOMPARE(r.FontSize, s.FontSize);
        // The frmAnalyse.Left key written before SaveSettings is still there.
        QCOMPARE(Stored("Layout", "frmAnalyse.Left"), QString("10"));
    }

    void historyKeepsTheLastTenPathsLatestFirst()
    {
        QStringList history;
        // Adding /src/1/ to /src/12/ keeps only the last ten, /src/12/ down to /src/3/, so the
        // oldest two are dropped.
        for (int n = 1; n <= 12; ++n)
            history = AddToHistory(history, QStringLiteral("/src/%1/").arg(n));
        QCOMPARE(history.size(), MaxHistory);
        QCOMPARE(history.first(), QStringLiteral("/src/12/"));
        QCOMPARE(history.last(), QStringLiteral("/src/3/"));
        // A path searched again moves to the front and is not kept twice.
        history = AddToHistory(history, QStringLiteral("/src/7/"));
        QCOMPARE(history.size(), MaxHistory);
        QCOMPARE(history.mid(0, 3), QStringList({"/src/7/", "/src/12/", "/src/11/"}));
        QCOMPARE(history.count(QStringLiteral("/src/7/")), 1);
    }

    void historyHasASectionOfItsOwn()
    {
        // A file of before the history loads, and the history is added in its own section.
        WriteBytes(File(), "[Config]\nPath=/src/\n");
        // A file without [History] loads an empty history.
        TSettings s = Load();
        QCOMPARE(s.History, QStringList());
        SaveSettings(s);
        // An empty history writes no [History] section, so an old file stays as it was.
        QVERIFY(!ReadBytes(File()).contains("[History]"));
        // The stored values keep blanks and non-ASCII letters.
        s.History = {QStringLiteral("/src/b/"), QStringLiteral("/home/jürgen/a b/x.pas")};
        SaveSettings(s);
        QCOMPARE(Stored("History", "Path1"), QString("/src/b/"));
        QCOMPARE(Stored("History", "Path2"), QString("/home/jürgen/a b/x.pas"));
        QCOMPARE(Load().History, s.History);
    }

    void historyReadsOverGapsAndDoubles()
    {
        // The section and key names are matched without regard to case. The missing Path1, the
        // empty Path3, the repeated /b/ in Path5 and Path11 are all passed over, which leaves /b/
        // then /a/.
        WriteBytes(File(), "[history]\npath2=/b/\nPath3=\nPath4=/a/\nPath5=/b/\nPath11=/ignored/\n");
        TSettings s = Load();
        QCOMPARE(s.History, QStringList({"/b/", "/a/"}));
        // Written back without the gaps; the places no longer used are emptied.
        SaveSettings(s);
        QCOMPARE(Load().History, QStringList({"/b/", "/a/"}));
        QCOMPARE(Stored("History", "Path5"), QString());
    }

    void unwritableSettingsFile()
    {
        // A folder that does not exist, so the file cannot be written.
        const QString name = QFileInfo(File()).absolutePath() + QStringLiteral("/missing/twinwatch.ini");
        SetSettingsFileNameForTesting(name);
        QString message;
        try {
            SaveSettings(TSettings());
        } catch (const TIniError& error) {
            // message stays empty if nothing is thrown, so the comparison below then fails.
            message = QString::fromStdString(error.what());
        }
        QCOMPARE(message, QStringLiteral("Unable to write to ") + name);
    }

    void settingsFileIsBesideTheExecutable()
    {
        // Clears the override so that the name is derived from the running test executable; the
        // test expects the portable case, with the ini file beside it.
        SetSettingsFileNameForTesting({});
        const QString executable = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
        QCOMPARE(SettingsFileName(), ChangeFileExt(executable, ".ini"));
        // completeBaseName is the name up to its last dot, matching what ChangeFileExt keeps.
        QVERIFY(SettingsFileName().endsWith(QFileInfo(executable).completeBaseName() + ".ini"));
        QCOMPARE(ExecutableFolder(), QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + QDir::separator());
    }

    void changeFileExt_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // A name without a dot gets the extension appended; with several dots, only the text after
        // the last one is replaced.
        QTest::newRow("no extension") << "/opt/tw/twinwatch" << "/opt/tw/twinwatch.ini";
        QTest::newRow("extension") << "/opt/tw/Scan.exe" << "/opt/tw/Scan.ini";
        QTest::newRow("last extension only") << "/opt/tw/scan.v2.exe" << "/opt/tw/scan.v2.ini";
        // The dot lies in a folder name, before the last separator, so it is not taken as the
        // extension.
        QTest::newRow("dot in a folder name") << "/opt/tw.d/scan" << "/opt/tw.d/scan.ini";
    }

    void changeFileExt()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(ChangeFileExt(name, ".ini"), expected);
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
