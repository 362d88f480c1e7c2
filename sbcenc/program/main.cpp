/*
 * Hands the command line to SbcMain and returns its exit code.
 */
#include "sbcenc/program/SbcProgram.h"

int main(int argc, char** argv)
{
    return n6sbc::SbcMain(argc, argv);
}
