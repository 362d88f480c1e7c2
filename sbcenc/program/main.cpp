#include "SbcProgram.h"

int main(int argc, char** argv)
{
    return sbc::SbcMain(argc, argv);
}
