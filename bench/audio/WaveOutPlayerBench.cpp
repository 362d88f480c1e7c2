// A minute of 16000 Hz sound streamed through the wave-out player in buffers of 1024 samples:
// on the null device (the player alone, reports taken by hand) and on ALSA's "null" PCM
// (the ALSA path with its worker thread, without a sound card's pace).
#include "audio/AlsaWaveOut.h"
#include "audio/NullWaveOut.h"
#include "audio/WaveOutPlayer.h"
#include "tests/audio/WaveOutTestSupport.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

constexpr int Rate = 16000;
constexpr int BufferBytes = 2048;
constexpr std::size_t MinuteSamples = 60 * Rate;

void StreamMinute(benchmark::State& state, const std::function<std::unique_ptr<IWaveOutDevice>()>& makeDevice)
{
    const twtest::TSound minute(MinuteSamples);
    twtest::TBeepCounter beep;
    twtest::TEventQueue queue;
    for (auto _ : state) {
        // A device of its own each time: the null device keeps what it is given.
        std::unique_ptr<IWaveOutDevice> device = makeDevice();
        TWaveOutPlayer player(*device, nullptr, beep);
        twtest::TSound sound = minute;
        if (!twtest::Open(player, queue, sound, Rate, BufferBytes)) {
            state.SkipWithError("the device did not open");
            return;
        }
        twtest::PlayToClose(player, queue);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(MinuteSamples));
}

void BM_NullDevice(benchmark::State& state)
{
    StreamMinute(state, [] { return std::make_unique<TNullWaveOut>(); });
}

void BM_AlsaNullPcm(benchmark::State& state)
{
    StreamMinute(state, [] { return std::make_unique<TAlsaWaveOut>("null"); });
}

} // namespace

BENCHMARK(BM_NullDevice)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlsaNullPcm)->Unit(benchmark::kMillisecond);
