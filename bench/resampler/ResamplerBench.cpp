/*
 * Times one streaming resampler converting 44.1 kHz stereo float audio to 16-bit mono PCM at 16,
 * 44.1 and 48 kHz. The input and output media types are set before streaming begins. Each
 * iteration then pushes the same 16,384-frame sine sample and drains every output it yields into
 * one reusable buffer before the next push. Throughput is counted in input frames.
 */
#include "resampler/SoxrResampler.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <numbers>

using namespace drovelsrc;

namespace {

constexpr std::uint32_t kSourceRate = 44100;
constexpr std::uint32_t kChannels = 2;
constexpr std::size_t kFramesPerSample = 16384;

MediaType AudioType(std::uint32_t subtype, std::uint32_t channels, std::uint32_t rate, std::uint32_t bits)
{
    MediaType type;
    type.SetAttribute(MediaAttribute::MajorType, major_type::Audio);
    type.SetAttribute(MediaAttribute::Subtype, subtype);
    type.SetAttribute(MediaAttribute::NumChannels, channels);
    type.SetAttribute(MediaAttribute::SamplesPerSecond, rate);
    // Bytes per frame: 8 for stereo 32-bit float, 2 for mono 16-bit.
    type.SetAttribute(MediaAttribute::BlockAlignment, channels * bits / 8);
    type.SetAttribute(MediaAttribute::BitsPerSample, bits);
    return type;
}

// One input sample of stereo float: a 1 kHz sine.
MediaSample SineInput()
{
    std::vector<float> frames(kFramesPerSample * kChannels);
    for (std::size_t n = 0; n < kFramesPerSample; ++n)
        frames[n * kChannels] = frames[n * kChannels + 1] =
            0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 1000.0 * n / kSourceRate));
    auto buffer = std::make_shared<MediaBuffer>(frames.size() * sizeof(float));
    std::memcpy(buffer->Data(), frames.data(), frames.size() * sizeof(float));
    // The length is set to all 131,072 bytes written.
    buffer->SetCurrentLength(frames.size() * sizeof(float));
    MediaSample sample;
    sample.AddBuffer(buffer);
    return sample;
}

// Mixing, resampling and 16-bit conversion of 44.1 kHz stereo to mono at the given rate.
void BM_TransformStereo44k(benchmark::State& state)
{
    const auto rate = static_cast<std::uint32_t>(state.range(0));
    SoxrResampler transform;
    transform.SetInputType(0, AudioType(audio_subtype::Float, kChannels, kSourceRate, 32));
    transform.SetOutputType(0, AudioType(audio_subtype::Pcm, 1, rate, 16));
    transform.ProcessMessage(TransformMessage::BeginStreaming);
    const MediaSample input = SineInput();
    MediaSample output;
    // 2 × rate bytes hold one second of 16-bit mono at the output rate.
    output.AddBuffer(std::make_shared<MediaBuffer>(2 * rate));
    for (auto _ : state) {
        transform.ProcessInput(0, input);
        while (transform.ProcessOutput(0, output) == status::Ok)
            benchmark::DoNotOptimize(output.Buffer(0).Data());
    }
    // Input frames, 16,384 per iteration.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kFramesPerSample));
}
BENCHMARK(BM_TransformStereo44k)->Arg(16000)->Arg(44100)->Arg(48000);

} // namespace
