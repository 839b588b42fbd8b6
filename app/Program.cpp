// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Program.h"

#include "app/MainWindow.h"

#include "texts/Localizer.h"
#include "reports/Renderer.h"

#include <string_view>

#include <QTimer>

// Each argument is decoded from the local 8-bit encoding, argv[0] included, so index 0 is the
// program name just as in Qt's own argument list.
QStringList ArgumentsAsGiven(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

QStringList WindowArguments(const QStringList& given, const QStringList& remaining)
{
    QStringList arguments = remaining;
    const bool english = TLocalizer::WantsEnglish(given);
    // Nothing left, or both lists already agree on English, means nothing to adjust: "twinwatch
    // /EN x" leaves "twinwatch /EN x", and both ask for English.
    if (arguments.isEmpty() || english == TLocalizer::WantsEnglish(arguments))
        return arguments;
    // Inserting at 1 puts the marker right after the program name. For "twinwatch -reverse /EN",
    // the list as given does not ask for English, but Qt leaves "twinwatch /EN", which does; the
    // result is "twinwatch -- /EN", so /EN reaches the window as a path.
    arguments.insert(1, english ? QStringLiteral("/EN") : QStringLiteral("--"));
    return arguments;
}

bool AnswerInfoOptions(int argc, char** argv, std::ostream& out, std::string_view versionSuffix)
{
    // Index 0, the program name, is skipped, and the first info option found wins.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Scanning stops at "--", so a path such as "--help" written after it goes to the window
        // instead of being answered here.
        if (argument == "--")
            return false;
        if (argument == "--version") {
            out << "twinwatch " << tw::reports::ProgramVersion() << versionSuffix << '\n';
            return true;
        }
        if (argument == "--help" || argument == "-h") {
            out << "Usage: twinwatch [/EN] [--] [PATH]\n"
                   "Finds duplicated blocks of code in Pascal sources, in a window.\n"
                   "\n"
                   "  /EN        as the first argument: the window speaks English (German otherwise)\n"
                   "  --         what follows is the PATH, even when it holds /EN or starts with -\n"
                   "  PATH       a folder or file to put into the path box\n"
                   "  --help     show this help and end\n"
                   "  --version  show the version and end\n"
                   "\n"
                   "Settings live in twinwatch.ini (see twinwatch(1)); twinwatch-cli runs the same\n"
                   "search from the command line.\n";
            return true;
        }
    }
    // No info option was found, so the caller goes on to open the window.
    return false;
}

// QApplication takes argc by reference and removes its own options from argv. m_given is declared
// before m_application, so it is built first and still sees the untouched command line.
TProgram::TProgram(int& argc, char** argv)
    : m_given(ArgumentsAsGiven(argc, argv)), m_application(argc, argv)
{
    TTwinwatchApplication::setApplicationName(QStringLiteral("twinwatch"));
    TTwinwatchApplication::setDesktopFileName(QStringLiteral("twinwatch"));
    TTwinwatchApplication::setWindowIcon(TTwinwatchApplication::ProgramIcon());
    Localizer().Initialise();
    // The window is made last, from the arguments Qt left, with the language taken from the
    // command line as given.
    m_window = std::make_unique<TfrmAnalyse>(WindowArguments(m_given, TTwinwatchApplication::arguments()));
}

TProgram::~TProgram() = default;

int TProgram::Run()
{
    m_window->show();
    // Lets the smoke test of an installed copy (scripts/package-test.sh) start the real
    // program and have it close its window as a user would, settings saved.
    bool quitAfterSet = false;
    // When the variable is unset, quitAfterSet stays false and no timer starts. A set value of "0"
    // closes the window as soon as the event loop runs.
    const int quitAfterMs = qEnvironmentVariableIntValue("TWINWATCH_QUIT_AFTER_MS", &quitAfterSet);
    if (quitAfterSet)
        QTimer::singleShot(quitAfterMs, m_window.get(), &QWidget::close);
    // The return value of the event loop is the program's exit code.
    return TTwinwatchApplication::exec();
}
