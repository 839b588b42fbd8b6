// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Console.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

namespace tw::cli {

// Skips argv[0], the program's name, so an argc of 1 gives an empty list.
std::vector<std::string> Arguments(int argc, char** argv)
{
    return std::vector<std::string>(argv + 1, argv + argc);
}

void PrepareStandardStreams() {}

void RestoreStandardStreams() {}

bool StandardErrorIsTerminal()
{
    return ::isatty(STDERR_FILENO) != 0;
}

// Reads in 64 KiB chunks until read returns 0 at end of input; a read broken off by a signal
// (EINTR) is retried, and any other error throws with strerror's text.
std::string ReadStandardInput()
{
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got > 0)
            text.append(buffer, static_cast<std::size_t>(got));
        else if (got == 0)
            return text;
        else if (errno != EINTR)
            throw std::runtime_error(std::string("cannot read the list file from standard input: ") + std::strerror(errno));
    }
}

} // namespace tw::cli
