#pragma once

#include "audio/WaveOutEvent.h"

// Carries the device's reports to the thread that owns the player, which hands each one to
// TWaveOutPlayer::PlayMessage. Called from any thread; must not call the player itself.
class IWaveOutPoster {
public:
    virtual ~IWaveOutPoster() = default;
    virtual void Post(const TWaveOutEvent& event) = 0;
};
