/*
 * Hands the command line to ArenaMain, whose result is the exit status.
 */
#include "arena-cli/commands.h"

int main(int argc, char **argv)
{
    return ormic::ArenaMain(argc, argv);
}
