// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop program as started from the command line: the application object and the
// main window, with the command line examined as the user gave it.

#include "app/TwinwatchApplication.h"

#include <QStringList>

#include <memory>
#include <ostream>
#include <string_view>

class TfrmAnalyse;

class TProgram {
public:
    // `argc` and `argv` as main() received them; both must outlive the program.
    TProgram(int& argc, char** argv);
    ~TProgram();
    TProgram(const TProgram&) = delete;
    TProgram& operator=(const TProgram&) = delete;

    TfrmAnalyse& Window() { return *m_window; }
    // Shows the main window and runs until it is closed; returns the exit code.
    int Run();

private:
    // Taken before the application object exists: Qt removes its own options (such as
    // -reverse) from the command line, and "/EN" must be the first argument as given.
    QStringList m_given;
    TTwinwatchApplication m_application;
    std::unique_ptr<TfrmAnalyse> m_window;
};

// Answers --help (-h) and --version, given before any "--", on Out: true when it did,
// and the program then ends without opening a window (nor needing a display).
// VersionSuffix follows the version, e.g. the commit the program was built from.
bool AnswerInfoOptions(int argc, char** argv, std::ostream& out, std::string_view versionSuffix = {});

// The command line exactly as given, program name first.
QStringList ArgumentsAsGiven(int argc, char** argv);

// What the main window is given: the arguments Qt left (`remaining`, its own options
// such as -reverse taken out), with the language the command line as `given` asks for.
// Only a first argument with "/EN" asks for English, and it is the first as given that
// counts: for "twinwatch -reverse /EN" Qt leaves "/EN" first, which then stands behind
// "--" as the path it is; where Qt took the first argument, it stands in as "/EN".
QStringList WindowArguments(const QStringList& given, const QStringList& remaining);
