/*
 * Hands the command line to ejecute_programa and returns its exit code.
 */
#include "app/programa.h"

int main(int argc, char **argv)
{
    return ejecute_programa(argc, argv);
}
