// SPDX-License-Identifier: GPL-3.0-or-later
// The program started the way a user starts it, with one of Qt's own options first:
// "twinwatch -reverse /EN". Only a first argument "/EN" asks for English, and the
// first argument as given is "-reverse", although Qt removes it before the window
// could look at what is left.
#include "app/MainWindow.h"
#include "app/PathBox.h"
#include "app/Program.h"

#include "tests/settings/TestFiles.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>

#include <sstream>
#include <vector>

class TCommandLineTest : public QObject {
    Q_OBJECT
public:
    explicit TCommandLineTest(TProgram& program) : m_program(program) {}

private slots:
    void englishAsSecondArgumentBehindAQtOptionStaysGerman()
    {
        // Qt has taken -reverse for itself, so "/EN" is first in what it leaves ...
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
        QCOMPARE(QCoreApplication::arguments().value(1), QStringLiteral("/EN"));
        // ... but the user gave it second.
        QCOMPARE(m_program.Window().RecurseBox()->text(), QStringLiteral("Unterverzeichnisse"));
        QCOMPARE(m_program.Window().FileListBox()->text(), QStringLiteral("Dateiliste"));
        // What stands after Qt's option is the path; Qt's option is none.
        QCOMPARE(m_program.Window().PathBox()->Text(), QStringLiteral("/EN"));
    }

    void helpAndVersionAreAnsweredWithoutAWindow_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("start");
        QTest::newRow("--help") << QStringList{"tw", "--help"} << "Usage: twinwatch [/EN] [--] [PATH]\n";
        QTest::newRow("-h after /EN") << QStringList{"tw", "/EN", "-h"} << "Usage: twinwatch [/EN] [--] [PATH]\n";
        QTest::newRow("--version") << QStringList{"tw", "--version"} << "twinwatch ";
        QTest::newRow("a path") << QStringList{"tw", "src"} << "";
        QTest::newRow("--help as a path") << QStringList{"tw", "--", "--help"} << "";
    }
    void helpAndVersionAreAnsweredWithoutAWindow()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, start);
        std::vector<QByteArray> bytes;
        std::vector<char*> argv;
        for (const QString& argument : arguments)
            bytes.push_back(argument.toLocal8Bit());
        for (QByteArray& argument : bytes)
            argv.push_back(argument.data());
        std::ostringstream out;
        QCOMPARE(AnswerInfoOptions(static_cast<int>(argv.size()), argv.data(), out), !start.isEmpty());
        QVERIFY2(QString::fromStdString(out.str()).startsWith(start), out.str().c_str());
    }

    void windowArguments_data()
    {
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QStringList>("remaining");
        QTest::addColumn<QStringList>("window");
        QTest::newRow("nothing") << QStringList{"tw"} << QStringList{"tw"} << QStringList{"tw"};
        QTest::newRow("English and a path") << QStringList{"tw", "/EN", "src"} << QStringList{"tw", "/EN", "src"}
                                            << QStringList{"tw", "/EN", "src"};
        QTest::newRow("Qt's option after English") << QStringList{"tw", "/EN", "-reverse", "src"}
                                                   << QStringList{"tw", "/EN", "src"} << QStringList{"tw", "/EN", "src"};
        QTest::newRow("Qt's option before English") << QStringList{"tw", "-reverse", "/EN"} << QStringList{"tw", "/EN"}
                                                    << QStringList{"tw", "--", "/EN"};
        QTest::newRow("Qt took the English argument") << QStringList{"tw", "-stylesheet=/EN.qss", "src"}
                                                      << QStringList{"tw", "src"} << QStringList{"tw", "/EN", "src"};
        QTest::newRow("Qt's option before a path") << QStringList{"tw", "-reverse", "src"} << QStringList{"tw", "src"}
                                                   << QStringList{"tw", "src"};
    }
    void windowArguments()
    {
        QFETCH(QStringList, given);
        QFETCH(QStringList, remaining);
        QFETCH(QStringList, window);
        QCOMPARE(WindowArguments(given, remaining), window);
    }

private:
    TProgram& m_program;
};

int main(int argc, char** argv)
{
    TScratchSettingsFile settings;
    char name[] = "twinwatch";
    char reverse[] = "-reverse";
    char english[] = "/EN";
    char* given[] = {name, reverse, english, nullptr};
    int count = 3;
    TProgram program(count, given);
    TCommandLineTest test(program);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_commandline.moc"
