// The program started the way a user starts it, with one of Qt's own options first:
// "twinwatch -reverse /EN". Only a first argument "/EN" asks for English, and the
// first argument as given is "-reverse", although Qt removes it before the window
// could look at what is left.
#include "app/MainWindow.h"
#include "app/Program.h"

#include "TestFiles.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>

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
