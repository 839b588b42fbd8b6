// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real twinwatch-cli with its output caught in files.
#pragma once

#include "tests/engine/FileChecks.h"
#include "tests/engine/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace tw::test {

struct Result {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string Quote(const std::string& arg)
{
    std::string q = "'";
    for (char c : arg) {
        if (c == '\'')
            q.append("'\\''");
        else
            q.push_back(c);
    }
    q.push_back('\'');
    return q;
}

// The program the tests run: the build's twinwatch-cli, or TWINWATCH_CLI from the
// environment, started through TWINWATCH_CLI_EMULATOR when that is set (the Windows
// build's .exe under Wine: scripts/test-windows.sh).
inline std::string ProgramCommand()
{
    const char* program = std::getenv("TWINWATCH_CLI");
    const char* emulator = std::getenv("TWINWATCH_CLI_EMULATOR");
    std::string command = emulator && *emulator ? Quote(emulator) + " " : std::string();
    return command + Quote(program && *program ? program : TWINWATCH_CLI);
}

// Messages of the .exe under Wine name files absolutely in Windows' form ("Z:\tmp\x"):
// written as the Linux program writes them ("/tmp/x"), so that the same tests read both.
inline std::string WithUnixNames(std::string text)
{
    for (std::size_t at = text.find("Z:\\"); at != std::string::npos; at = text.find("Z:\\", at)) {
        text.erase(at, 2);
        for (std::size_t k = at; k < text.size() && text[k] != '"' && text[k] != '\n' && text[k] != ' '; ++k)
            if (text[k] == '\\')
                text[k] = '/';
    }
    return text;
}

// Runs the program in Folder (the test's own folder when empty), with Input piped to its
// standard input when given.
inline Result RunCli(const TempDir& scratch, const std::vector<std::string>& args, const std::string& folder = {},
                     const std::optional<std::string>& input = std::nullopt)
{
    std::string command = folder.empty() ? "" : "cd " + Quote(folder) + " && ";
    if (input)
        command += "cat " + Quote(scratch.Write("stdin.txt", *input)) + " | ";
    command += ProgramCommand();
    for (const auto& a : args)
        command.append(" ").append(Quote(a));
    const std::string out = scratch.str() + "/stdout.txt";
    const std::string err = scratch.str() + "/stderr.txt";
    command.append(" >").append(Quote(out)).append(" 2>").append(Quote(err));
    if (!input)
        command.append(" </dev/null");
    const int status = std::system(command.c_str());
    Result r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadAll(out);
    r.err = ReadAll(err);
    if (const char* emulator = std::getenv("TWINWATCH_CLI_EMULATOR"); emulator && *emulator)
        r.err = WithUnixNames(r.err);
    return r;
}

inline std::string Block(const std::string& stem)
{
    std::string text = "implementation\n";
    for (int k = 1; k <= 5; ++k)
        text += "  " + stem + std::to_string(k) + " := " + std::to_string(k) + ";\n";
    return text;
}

// Runs Script with python3 on Args; its exit status and what it printed.
inline Result RunPython(const TempDir& scratch, const std::string& script, const std::vector<std::string>& args)
{
    std::string command = "/usr/bin/python3 " + Quote(scratch.Write("check.py", script));
    for (const auto& a : args)
        command.append(" ").append(Quote(a));
    const std::string out = scratch.str() + "/python.txt";
    const int status = std::system((command + " >" + Quote(out) + " 2>&1").c_str());
    Result r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadAll(out);
    return r;
}

// The lines read_report.py prints about a report, or its complaint.
inline std::string ReadReport(const TempDir& scratch, const std::string& kind, const std::string& file)
{
    std::string command = "/usr/bin/python3 " + Quote(TW_READ_REPORT) + " " + kind + " " + Quote(file);
    if (kind == "sarif")
        command += " " + Quote(TW_SARIF_SCHEMA);
    const std::string out = scratch.str() + "/read.txt";
    const int status = std::system((command + " >" + Quote(out) + " 2>&1").c_str());
    const std::string text = ReadAll(out);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "read_report failed: " + text;
}

inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace tw::test
