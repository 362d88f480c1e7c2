#pragma once

#include <atomic>
#include <cstdint>
#include <span>

// The playing end of a TWaveOutWorker, called on the worker's thread only and released when
// the device closes. Blocking calls return early once stop is set.
class IWaveOutSink {
public:
    virtual ~IWaveOutSink() = default;
    // Returns once the samples have been played or taken over by the device.
    virtual void Play(std::span<const std::int16_t> samples, const std::atomic<bool>& stop) = 0;
    // Returns once everything the device holds has played.
    virtual void Drain(const std::atomic<bool>& stop) = 0;
    // Silences at once what the device holds.
    virtual void Drop() = 0;
};
