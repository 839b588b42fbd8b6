// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Program.h"
#include "packaging/BuildCommit.h"

#include <iostream>

int main(int argc, char** argv)
{
    // When AnswerInfoOptions has written its answer to standard output, the program ends with 0
    // before a TProgram is made.
    if (AnswerInfoOptions(argc, argv, std::cout, TWINWATCH_COMMIT_SUFFIX))
        return 0;
    TProgram program(argc, argv);
    return program.Run();
}
