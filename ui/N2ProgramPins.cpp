/*
 * Maps a program list index to its fixed pull-high and auto-increment pin masks and its
 * options-grid row count.
 */
#include "ui/N2ProgramPins.h"

#include "platform/Error.h"

TN2ProgramPins TN2ProgramPins::Of(int index)
{
    switch (index) {
    case -1: return {0, 0, 5};
    case 0: return {0x0D, 0x08, 5};
    case 1: return {0x0D, 0x08, 4};
    case 2: return {0x3D, 0x10, 5};
    case 3: return {0xFD, 0xFD, 4};
    default: throw tw::Error("Valid Pin not ready !");
    }
}
