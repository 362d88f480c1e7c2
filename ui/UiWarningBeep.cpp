/*
 * Plays the sound side's warning beep through the desktop services' beep.
 */
#include "ui/UiWarningBeep.h"

#include "ui/UiServices.h"

void UiWarningBeep::Beep()
{
    UiServices().Beep();
}
