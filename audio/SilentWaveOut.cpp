/*
 * Gives a threaded wave-out a sink that plays nothing but blocks for each buffer's playing time.
 * With nothing held, draining and dropping have no work to do.
 */
#include "audio/SilentWaveOut.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

class TSilentSink : public IWaveOutSink {
public:
    explicit TSilentSink(int sampleRate) : sampleRate_(sampleRate) {}

    void Play(std::span<const std::int16_t> samples, const std::atomic<bool>& stop) override
    {
        // The playing time is samples over rate. For example, 4410 samples at 22050 Hz take 200000
        // µs.
        const auto length = std::chrono::microseconds(std::int64_t{1000000} * std::ssize(samples) / sampleRate_);
        const Clock::time_point end = Clock::now() + length;
        // Sleeping in steps of at most 10 ms lets a set stop end the wait within about 10 ms.
        for (Clock::time_point now = Clock::now(); now < end && !stop; now = Clock::now())
            std::this_thread::sleep_for(std::min<Clock::duration>(end - now, std::chrono::milliseconds(10)));
    }

    void Drain(const std::atomic<bool>&) override {}
    void Drop() override {}

private:
    int sampleRate_;
};

} // namespace

std::unique_ptr<IWaveOutSink> TSilentWaveOut::OpenSink(int sampleRate, int /*bufferBytes*/)
{
    return std::make_unique<TSilentSink>(sampleRate);
}
