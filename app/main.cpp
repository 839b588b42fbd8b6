#include "app/Program.h"

int main(int argc, char** argv)
{
    TProgram program(argc, argv);
    return program.Run();
}
