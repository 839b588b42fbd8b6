// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Console.h"

#include "engine/platform/WideName.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <stdexcept>
#include <windows.h>
#include <shellapi.h>

namespace tw::cli {

namespace {

// The console's output code page before the program changed it; 0 when unchanged.
UINT g_previousOutputCodePage = 0;

} // namespace

std::vector<std::string> Arguments(int, char**)
{
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!wide)
        throw std::runtime_error("cannot read the command line: " + platform::WindowsErrorText(::GetLastError()));
    std::vector<std::string> arguments;
    for (int k = 1; k < count; ++k)
        arguments.push_back(platform::NarrowText(wide[k]));
    ::LocalFree(wide);
    return arguments;
}

void PrepareStandardStreams()
{
    // Reports are bytes, the same as on every other system.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // A console shows file names and messages as the UTF-8 they are.
    DWORD mode = 0;
    if (::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode) || ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode)) {
        const UINT previous = ::GetConsoleOutputCP();
        if (previous != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8))
            g_previousOutputCodePage = previous;
    }
}

void RestoreStandardStreams()
{
    if (g_previousOutputCodePage != 0)
        ::SetConsoleOutputCP(g_previousOutputCodePage);
    g_previousOutputCodePage = 0;
}

bool StandardErrorIsTerminal()
{
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

std::string ReadStandardInput()
{
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    std::string text;
    if (input == nullptr || input == INVALID_HANDLE_VALUE)
        return text;
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(input, buffer, sizeof buffer, &got, nullptr)) {
            const DWORD error = ::GetLastError();
            // The writer closed its end of the pipe: the end of the list.
            if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF)
                return text;
            throw std::runtime_error("cannot read the list file from standard input: " + platform::WindowsErrorText(error));
        }
        if (got == 0)
            return text;
        text.append(buffer, got);
    }
}

} // namespace tw::cli
