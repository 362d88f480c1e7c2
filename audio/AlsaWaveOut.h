#pragma once

#include "audio/ThreadedWaveOut.h"

#include <string>

// Plays through an ALSA PCM, "default" unless told otherwise, as 16-bit little-endian mono
// with ALSA's own resampling, so any rate plays. A buffer is done once ALSA has taken it; the
// device holds about two buffers beyond that. Closing plays the held tail.
class TAlsaWaveOut : public TThreadedWaveOut {
public:
    explicit TAlsaWaveOut(std::string pcmName = "default") : pcmName_(std::move(pcmName)) {}

protected:
    std::unique_ptr<IWaveOutSink> OpenSink(int sampleRate, int bufferBytes) override;

private:
    std::string pcmName_;
};
