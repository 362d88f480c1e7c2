#pragma once

#include "audio/IWaveOutDevice.h"
#include "audio/IWaveOutSink.h"
#include "audio/WaveOutWorker.h"

#include <memory>

// A device that plays each opened sound on a worker thread, through a sink opened for it.
class TThreadedWaveOut : public IWaveOutDevice {
public:
    bool Open(IWaveOutPoster& poster, int sampleRate, int bufferBytes) override;
    void Write(int buffer, std::span<const std::int16_t> samples) override;
    void Reset() override;
    void Close() override;

protected:
    // None when the device or the format is refused.
    virtual std::unique_ptr<IWaveOutSink> OpenSink(int sampleRate, int bufferBytes) = 0;

private:
    std::unique_ptr<TWaveOutWorker> worker_;
};
