// SPDX-License-Identifier: GPL-3.0-or-later
// Where a copy of the program keeps its settings file: beside a portable copy, in the
// user's configuration folder for an installed one. The executables are empty files in
// temporary folders; the settings file is written and read back for real.

#include "tests/settings/TestFiles.h"

#include "settings/IniFile.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestSettingsPlace : public QObject {
    Q_OBJECT

private slots:
    void settingsFileFor_data()
    {
        // An entry "a->b" makes a link named a that points to b. An entry ending in "/" makes only
        // a folder.
        QTest::addColumn<QStringList>("files");        // made below the temporary root
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QStringList>("installed");    // installed program folders
        QTest::addColumn<QString>("expected");         // "" = beside the executable

        const QStringList prefix{QStringLiteral("usr/bin/twinwatch")};
        // The executable lies outside the installed folder usr/bin, so its settings stay beside
        // it. "usr/bin/" is made only so that the installed folder exists.
        QTest::newRow("build folder") << QStringList{"build/app/twinwatch", "usr/bin/"} << "build/app/twinwatch"
                                      << QStringList{"usr/bin"} << "";
        QTest::newRow("prefix it was built for") << prefix << "usr/bin/twinwatch" << QStringList{"usr/bin"}
                                                 << "config/twinwatch/twinwatch.ini";
        // The installed folder is named through the link and resolves to the executable's own
        // folder, so the copy counts as installed.
        QTest::newRow("prefix named through a link")
            << QStringList{"usr/bin/twinwatch", "link->usr"} << "usr/bin/twinwatch" << QStringList{"link/bin"}
            << "config/twinwatch/twinwatch.ini";
        QTest::newRow("executable started through a link")
            << QStringList{"usr/bin/twinwatch", "link->usr"} << "link/bin/twinwatch" << QStringList{"usr/bin"}
            << "config/twinwatch/twinwatch.ini";
        // The settings file takes the executable's name ("scan.ini"), not a fixed program name.
        QTest::newRow("renamed executable") << QStringList{"usr/bin/scan"} << "usr/bin/scan" << QStringList{"usr/bin"}
                                            << "config/twinwatch/scan.ini";
        // A file "<executable>.portable" beside the executable keeps the settings there, even in
        // an installed folder.
        QTest::newRow("portable marker") << QStringList{"usr/bin/twinwatch", "usr/bin/twinwatch.portable"}
                                         << "usr/bin/twinwatch" << QStringList{"usr/bin"} << "";
        // A prefix that is not listed still counts as installed when share/applications holds a
        // desktop entry with the executable's name beside its bin folder.
        QTest::newRow("installed into another prefix")
            << QStringList{"p/bin/twinwatch", "p/share/applications/twinwatch.desktop"} << "p/bin/twinwatch"
            << QStringList{"usr/bin"} << "config/twinwatch/twinwatch.ini";
        QTest::newRow("other prefix with portable marker")
            << QStringList{"p/bin/twinwatch", "p/bin/twinwatch.portable", "p/share/applications/twinwatch.desktop"}
            << "p/bin/twinwatch" << QStringList{"usr/bin"} << "";
        // The desktop entry must carry the executable's name; "other.desktop" does not make the
        // copy installed.
        QTest::newRow("bin folder without a desktop entry")
            << QStringList{"p/bin/twinwatch", "p/share/applications/other.desktop"} << "p/bin/twinwatch"
            << QStringList{"usr/bin"} << "";
        // Without a bin folder the desktop entry is not enough, and the installed list is empty
        // here as well.
        QTest::newRow("desktop entry without a bin folder")
            << QStringList{"p/tw/twinwatch", "p/share/applications/twinwatch.desktop"} << "p/tw/twinwatch"
            << QStringList{} << "";
    }

    void settingsFileFor()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, executable);
        QFETCH(QStringList, installed);
        QFETCH(QString, expected);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QDir top(root.path());
        for (const QString& entry : files) {
            // For "link->usr", QFile::link(target, linkName) makes top/link point to top/usr.
            const qsizetype arrow = entry.indexOf(QStringLiteral("->"));
            if (arrow >= 0) {
                QVERIFY(QFile::link(top.filePath(entry.mid(arrow + 2)), top.filePath(entry.left(arrow))));
                continue;
            }
            // For an entry ending in "/", QFileInfo's path is the folder itself, so mkpath makes
            // that folder and no file is written.
            QVERIFY(top.mkpath(QFileInfo(top.filePath(entry)).path()));
            if (!entry.endsWith(u'/'))
                WriteBytes(top.filePath(entry), {});
        }
        // Installed folders are given relative to the temporary root and made absolute here.
        for (QString& folder : installed)
            folder = top.filePath(folder);
        const QString programFolder = QFileInfo(top.filePath(executable)).absolutePath();
        // The program folder's contents are taken before the call, so the test can prove at the
        // end that nothing besides a portable settings file appeared there.
        const QStringList before = QDir(programFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        // The configuration folder lies under the temporary root, so the user's real configuration
        // is never touched.
        const QString name = SettingsFileFor(top.filePath(executable), installed, top.filePath("config"));
        // An empty expectation means the executable's own name with ".ini" in place of its
        // extension. The comparison uses native separators because SettingsFileFor returns its
        // name in that form.
        QCOMPARE(name, QDir::toNativeSeparators(expected.isEmpty() ? ChangeFileExt(top.filePath(executable), ".ini")
                                                                   : top.filePath(expected)));

        {
            // The block ends the TIniFile before the file is read back.
            TIniFile ini(name);
            ini.WriteString(QStringLiteral("Config"), QStringLiteral("Path"), QStringLiteral("/src/"));
            ini.UpdateFile();
        }
        // The written file is checked byte for byte: one section and one key, each line ended by
        // "\n".
        QCOMPARE(ReadBytes(name), QByteArray("[Config]\nPath=/src/\n"));
        QStringList after = QDir(programFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // Only a settings file placed beside the executable may be new in the program folder. For
        // the configuration-folder rows, the folder must be exactly as before.
        if (expected.isEmpty())
            QVERIFY(after.removeOne(QFileInfo(name).fileName()));
        QCOMPARE(after, before);
    }
};

// No widget is used here, so a GUI-less application object is enough.
QTEST_GUILESS_MAIN(TestSettingsPlace)
#include "tst_settingsplace.moc"
