#pragma once

#include "audio/IWaveOutDevice.h"

#include <cstdint>
#include <span>
#include <vector>

// A device without sound that keeps what is written. Every buffer comes back done as soon as
// it is written, so the reports wait only for the poster's owner to take them.
class TNullWaveOut : public IWaveOutDevice {
public:
    struct TWrittenBuffer {
        int buffer;
        std::vector<std::int16_t> samples;
    };

    // A refusing device stands for a machine whose sound device cannot be opened.
    explicit TNullWaveOut(bool refuseOpen = false) : refuseOpen_(refuseOpen) {}

    bool Open(IWaveOutPoster& poster, int sampleRate, int bufferBytes) override;
    void Write(int buffer, std::span<const std::int16_t> samples) override;
    void Reset() override {}
    void Close() override;

    // Everything written since the device was made, across opens.
    const std::vector<TWrittenBuffer>& Written() const { return written_; }
    int SampleRate() const { return sampleRate_; }

private:
    bool refuseOpen_;
    IWaveOutPoster* poster_ = nullptr;
    int sampleRate_ = 0;
    std::vector<TWrittenBuffer> written_;
};
