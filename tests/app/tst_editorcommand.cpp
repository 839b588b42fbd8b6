// SPDX-License-Identifier: GPL-3.0-or-later
// The editor command of the settings file: how it is split and filled in, and the real
// programs it starts, with file names that would do harm in a shell.

#include "tests/app/RecordingEditor.h"
#include "tests/settings/TestFiles.h"

#include "app/EditorCommand.h"

#include <QDesktopServices>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// A file name a shell would take apart: blanks, quotes, separators, expansions, and
// the placeholders themselves.
const QString HostileName = QStringLiteral("/tmp/it's a \"test\"; rm -rf ~ $(id) `id` %l %f & |.pas");

// Takes file URLs in place of the desktop. QDesktopServices::setUrlHandler calls the slot by its
// name "Open", so it must stay a slot of that name that takes a QUrl.
class TUrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Urls;
public slots:
    void Open(const QUrl& url) { Urls.append(url); }
};

} // namespace

class TestEditorCommand : public QObject {
    Q_OBJECT

private slots:
    void call_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        const QString file = QStringLiteral("/src/a b.pas");
        QTest::newRow("file and line in one argument") << "code -g %f:%l" << file << "code" << QStringList{"-g", file + ":12"};
        QTest::newRow("file only") << "lazarus %f" << file << "lazarus" << QStringList{file};
        QTest::newRow("no placeholder: the file comes last") << "kate --new" << file << "kate" << QStringList{"--new", file};
        // A double-quoted program keeps its blanks and loses the quotes.
        QTest::newRow("quoted program") << "\"/opt/my editor/edit\" +%l %f" << file << "/opt/my editor/edit"
                                        << QStringList{"+12", file};
        QTest::newRow("single quotes keep blanks") << "vim '+call cursor(%l, 1)' %f" << file << "vim"
                                                   << QStringList{"+call cursor(12, 1)", file};
        QTest::newRow("blanks around and between") << "  ed\t -n   %f  " << file << "ed" << QStringList{"-n", file};
        QTest::newRow("percent sign") << "ed --x=%%f%% %f" << file << "ed" << QStringList{"--x=%f%", file};
        // The hostile name with ":12" stays one argument; the blanks, quotes, separators and
        // placeholders inside the name are neither split nor filled in again.
        QTest::newRow("file name stays one argument") << "ed %f:%l" << HostileName << "ed"
                                                      << QStringList{HostileName + ":12"};
        // %f is filled in only in the arguments, so a file name can never become the program
        // started; the name is appended because no argument holds %f.
        QTest::newRow("never the program") << "%f -n" << HostileName << "%f" << QStringList{"-n", HostileName};
        // An empty or blank command yields an empty program and no arguments.
        QTest::newRow("empty") << "" << file << "" << QStringList{};
        QTest::newRow("blank") << "   " << file << "" << QStringList{};
    }

    void call()
    {
        QFETCH(QString, command);
        QFETCH(QString, file);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        const TEditorCall call = EditorCall(command, file, 12);
        QCOMPARE(call.Program, program);
        QCOMPARE(call.Arguments, arguments);
    }

    // The script renames its "args" file into place only after it has written every argument, so
    // once the file exists it is complete; QTRY_VERIFY polls until then.
    void startsTheProgramWithoutAShell()
    {
        QTemporaryDir dir;
        const QString editor = WriteRecordingEditor(dir);
        // OpenInEditor takes the file name as bytes, so the name is passed in the file system's
        // encoding through QFile::encodeName.
        OpenInEditor(editor + QStringLiteral(" -g %f:%l"), QFile::encodeName(HostileName), 7);
        QTRY_VERIFY(QFile::exists(dir.filePath(QStringLiteral("args"))));
        QCOMPARE(RecordedArguments(dir), QStringList({"-g", HostileName + ":7"}));
    }

    // A Latin-1 name from an old archive reaches the editor byte for byte.
    void theEditorGetsTheNamesBytes()
    {
        QTemporaryDir dir;
        const QString editor = WriteRecordingEditor(dir);
        const QByteArray name = "/src/Gr\xf6\xdf" "e.pas";
        OpenInEditor(editor + QStringLiteral(" %f:%l"), name, 3);
        QTRY_VERIFY(QFile::exists(dir.filePath(QStringLiteral("args"))));
        // These are compared as raw bytes rather than through RecordedArguments, which decodes
        // them as UTF-8, so the test sees exactly what the editor received; each argument ends
        // with a NUL, hence the final '\0'.
        QCOMPARE(ReadBytes(dir.filePath(QStringLiteral("args"))), name + ":3" + '\0');
    }

    void aMissingProgramIsAnErrorNamingTheCommand()
    {
        // A scratch settings file gives the error text a known settings file name to check for,
        // the file where the user sets the editor.
        TScratchSettingsFile settings;
        const QString command = QStringLiteral("/nonexistent/editor -g %f:%l");
        try {
            OpenInEditor(command, QByteArrayLiteral("/src/a.pas"), 3);
            // Reached only if OpenInEditor returns without throwing TEditorError.
            QFAIL("no error");
        } catch (const TEditorError& error) {
            const QString text = QString::fromUtf8(error.what());
            QVERIFY2(text.contains(command) && text.contains(settings.Name()), qPrintable(text));
        }
    }

    void withoutACommandTheDesktopOpensTheFile()
    {
        TUrlCatcher catcher;
        // The handler is removed right after the call so that later code reaches the desktop
        // again. The name holds a blank and a '#', which QUrl::fromLocalFile keeps as part of the
        // path.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "Open");
        OpenInEditor(QString(), QByteArrayLiteral("/src/a b#1.pas"), 3);
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(catcher.Urls, QList<QUrl>({QUrl::fromLocalFile(QStringLiteral("/src/a b#1.pas"))}));
    }
};

QTEST_MAIN(TestEditorCommand)
#include "tst_editorcommand.moc"
