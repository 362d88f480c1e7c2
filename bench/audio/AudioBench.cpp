// The audio library's inner loops on data held in memory: WAVE conversion to 16-bit mono,
// AD4 encoding and the MP3 frame walk, in bytes of input per second. The comparison with sox
// and ffmpeg on whole files is audio-vs-peers.sh.
#include "audio/Encoder_AD4.h"
#include "audio/Mp3File.h"
#include "audio/WaveFileFormat.h"
#include "core/MemoryStream.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Every input holds 60 seconds of sound.
constexpr int Seconds = 60;

// Appends the low bytes first: 0x1234 over 2 bytes gives 0x34, 0x12.
void PutLE(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>(value >> (8 * i)));
}

// A WAVE of a stereo tone: 16-bit integer or 32-bit float samples.
std::string StereoWave(int rate, bool isFloat)
{
    const int bits = isFloat ? 32 : 16;
    const auto frames = static_cast<std::uint32_t>(Seconds * rate);
    // At 44100 Hz this is 2,646,000 frames × 4 = 10,584,000 bytes for 16-bit, and twice that for
    // float.
    const std::uint32_t dataBytes = frames * 2 * bits / 8;
    std::string out = "RIFF";
    // The RIFF size counts what follows it: "WAVE", the 24-byte fmt chunk and the 8-byte data
    // header make 36, plus the data.
    PutLE(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLE(out, 16, 4);
    // Format tag 3 is IEEE float and 1 is integer PCM; channels, rate, bytes per second and bytes
    // per frame follow.
    PutLE(out, isFloat ? 3 : 1, 2);
    PutLE(out, 2, 2);
    PutLE(out, static_cast<std::uint32_t>(rate), 4);
    PutLE(out, static_cast<std::uint32_t>(rate) * 2 * bits / 8, 4);
    PutLE(out, 2 * bits / 8, 2);
    PutLE(out, static_cast<std::uint32_t>(bits), 2);
    out += "data";
    PutLE(out, dataBytes, 4);
    for (std::uint32_t n = 0; n < frames; ++n) {
        // A 440 Hz tone at 0.6 of full scale, the same in both channels.
        const double v = 0.6 * std::sin(2 * std::numbers::pi * 440 * n / rate);
        for (int c = 0; c < 2; ++c) {
            if (isFloat) {
                std::uint32_t raw;
                const float f = static_cast<float>(v);
                std::memcpy(&raw, &f, 4);
                PutLE(out, raw, 4);
            } else {
                // Scaled to 16 bits and cast through int16, so negative values are stored in two's
                // complement.
                PutLE(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v * 32767)), 2);
            }
        }
    }
    return out;
}

void WaveToMono16(benchmark::State& state, bool isFloat)
{
    const std::string bytes = StereoWave(44100, isFloat);
    TMemoryStream stream;
    stream.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    TWaveFileFormat wave;
    // Asks for 16-bit signed output only.
    wave.Demand = PcmKindBit(TPcmKind::PcmS16);
    for (auto _ : state) {
        // Rewound each iteration so every load reads the whole WAVE from its start.
        stream.SetPosition(0);
        if (!wave.LoadFromStream(stream))
            state.SkipWithError("load failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}

void BM_WaveStereo16ToMono16(benchmark::State& state) { WaveToMono16(state, false); }
void BM_WaveStereoFloatToMono16(benchmark::State& state) { WaveToMono16(state, true); }

void BM_Ad4Encode16kMono(benchmark::State& state)
{
    std::vector<std::int16_t> samples(Seconds * 16000);
    for (std::size_t n = 0; n < samples.size(); ++n)
        samples[n] = static_cast<std::int16_t>(12000 * std::sin(2 * std::numbers::pi * 440 * n / 16000.0) + (n * 7919 % 2001) - 1000);
    TWaveFileFormat wave;
    wave.PcmS16Data.Open();
    // Two bytes per sample.
    wave.PcmS16Data.Write(samples.data(), static_cast<std::int32_t>(samples.size() * 2));
    wave.Format.SetSampleRate(16000);
    TEncoder_AD4 encoder;
    for (auto _ : state) {
        // A fresh image each iteration, so output does not pile up.
        TMemoryStream image;
        encoder.Output = &image;
        encoder.Encode(wave);
        benchmark::DoNotOptimize(image.Bytes().data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(samples.size()));
}

void BM_Mp3Scan128k(benchmark::State& state)
{
    // Frame headers of 128 kbit/s MPEG-1 Layer III at 44100 Hz with zero payload.
    std::string frame(417, '\0');
    std::memcpy(frame.data(), "\xFF\xFB\x90\x40", 4);
    std::string bytes;
    // 60 × 44100 / 1152 = 2296 frames in integer division, 957,432 bytes in all.
    for (int i = 0; i < Seconds * 44100 / 1152; ++i)
        bytes += frame;
    // A fixed name in the temporary directory, written once per call and removed after the loop.
    const auto path = std::filesystem::temp_directory_path() / "audio_bench_scan.mp3";
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    TMp3File mp3;
    for (auto _ : state) {
        if (!mp3.Scan(path.string()))
            state.SkipWithError("scan failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
    std::filesystem::remove(path);
}

} // namespace

BENCHMARK(BM_WaveStereo16ToMono16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WaveStereoFloatToMono16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ad4Encode16kMono)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mp3Scan128k)->Unit(benchmark::kMillisecond);
