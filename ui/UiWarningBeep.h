#pragma once

#include "audio/IWarningBeep.h"

// The sound side's warning beep, made by the desktop services.
class UiWarningBeep : public IWarningBeep {
public:
    void Beep() override;
};
