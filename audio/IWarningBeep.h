#pragma once

// The warning sound of the desktop, made when no sound device can be opened.
class IWarningBeep {
public:
    virtual ~IWarningBeep() = default;
    virtual void Beep() = 0;
};
