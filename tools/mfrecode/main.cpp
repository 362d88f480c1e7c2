/*
 * Runs the mfrecode job on the default registry store; its result is the exit code.
 */
#include "tools/mfrecode/MfrecodeMain.h"

int main()
{
    return mfrecode::MfrecodeMain(platform::RegistryStore());
}
