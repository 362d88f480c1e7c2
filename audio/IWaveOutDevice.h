#pragma once

#include "audio/IWaveOutPoster.h"

#include <cstdint>
#include <span>

// A sound output for 16-bit mono samples. Its reports go through the poster given to Open:
// MM_WOM_OPEN first, one MM_WOM_DONE per written buffer, MM_WOM_CLOSE last.
class IWaveOutDevice {
public:
    virtual ~IWaveOutDevice() = default;
    // False when the device or the format is refused; nothing is reported then. Only called
    // while closed, that is before the first open or after MM_WOM_CLOSE was posted.
    virtual bool Open(IWaveOutPoster& poster, int sampleRate, int bufferBytes) = 0;
    // Queues a copy of the samples behind those written before.
    virtual void Write(int buffer, std::span<const std::int16_t> samples) = 0;
    // Silences the device at once; the queued buffers come back done without playing.
    virtual void Reset() = 0;
    // Plays what is queued to its end, then closes.
    virtual void Close() = 0;
};
