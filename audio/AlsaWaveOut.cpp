#include "audio/AlsaWaveOut.h"

#include <alsa/asoundlib.h>

#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <mutex>
#include <thread>

static_assert(std::endian::native == std::endian::little, "samples are written as S16_LE");

namespace {

using Clock = std::chrono::steady_clock;

constexpr int WaitMilliseconds = 10;

// ALSA reports every failed open on the standard error; a missing card is an expected case.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsaErrors()
{
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(IgnoreAlsaError); });
}

class TAlsaSink : public IWaveOutSink {
public:
    TAlsaSink(snd_pcm_t* pcm, std::chrono::microseconds latency) : pcm_(pcm), latency_(latency) {}
    ~TAlsaSink() override { snd_pcm_close(pcm_); }
    TAlsaSink(const TAlsaSink&) = delete;
    TAlsaSink& operator=(const TAlsaSink&) = delete;

    void Play(std::span<const std::int16_t> samples, const std::atomic<bool>& stop) override
    {
        while (!samples.empty() && !stop) {
            snd_pcm_sframes_t written = snd_pcm_writei(pcm_, samples.data(), samples.size());
            if (written == -EAGAIN) {
                snd_pcm_wait(pcm_, WaitMilliseconds);
                continue;
            }
            if (written < 0) {
                // An underrun or a suspend is recovered; a device that is gone drops the rest.
                if (snd_pcm_recover(pcm_, static_cast<int>(written), 1) < 0)
                    return;
                continue;
            }
            samples = samples.subspan(static_cast<std::size_t>(written));
        }
    }

    void Drain(const std::atomic<bool>& stop) override
    {
        // What the device holds plays within its latency; the margin covers a slow start.
        const Clock::time_point deadline = Clock::now() + 2 * latency_ + std::chrono::seconds(1);
        if (snd_pcm_drain(pcm_) != -EAGAIN)
            return;
        while (!stop && snd_pcm_state(pcm_) == SND_PCM_STATE_DRAINING && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(WaitMilliseconds));
    }

    void Drop() override
    {
        snd_pcm_drop(pcm_);
        snd_pcm_prepare(pcm_);
    }

private:
    snd_pcm_t* pcm_;
    std::chrono::microseconds latency_;
};

} // namespace

std::unique_ptr<IWaveOutSink> TAlsaWaveOut::OpenSink(int sampleRate, int bufferBytes)
{
    QuietAlsaErrors();
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, pcmName_.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return nullptr;
    // Two buffers of latency, as the two buffers that take turns would give.
    const auto latency = std::chrono::microseconds(std::int64_t{1000000} * bufferBytes / sampleRate);
    const int resample = 1;
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
            static_cast<unsigned>(sampleRate), resample, static_cast<unsigned>(latency.count()))
        < 0) {
        snd_pcm_close(pcm);
        return nullptr;
    }
    return std::make_unique<TAlsaSink>(pcm, latency);
}
