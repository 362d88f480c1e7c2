#pragma once

#include "audio/ThreadedWaveOut.h"

// A device without sound that takes each buffer for as long as it would play, so a sound
// lasts its time where no sound device can be opened.
class TSilentWaveOut : public TThreadedWaveOut {
protected:
    std::unique_ptr<IWaveOutSink> OpenSink(int sampleRate, int bufferBytes) override;
};
