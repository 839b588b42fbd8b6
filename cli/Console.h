// SPDX-License-Identifier: GPL-3.0-or-later
// What twinwatch-cli asks of the system about its own process: its arguments, its
// standard streams and whether standard error is a terminal. Console_posix.cpp holds
// the POSIX calls, Console_win32.cpp the Win32 ones.
#pragma once

#include <string>
#include <vector>

namespace tw::cli {

// The arguments after the program's name, in UTF-8 (on Windows from the UTF-16 command
// line, whatever the code page).
std::vector<std::string> Arguments(int argc, char** argv);

// Makes the standard streams carry bytes as they are: on Windows no "\r\n" of their own,
// and a console shows UTF-8. RestoreStandardStreams gives the console back as it was.
void PrepareStandardStreams();
void RestoreStandardStreams();

// Whether standard error is a terminal (a console on Windows), where a progress bar can
// be drawn. On a Windows console the bar needs nothing but "\r".
bool StandardErrorIsTerminal();

// All of standard input (the list file "-"). Throws std::runtime_error when it cannot
// be read.
std::string ReadStandardInput();

} // namespace tw::cli
