// Encode plus decode-back of 60 s of audio in each codec mode, in multiples of real time, and
// the process's peak memory: once for the codec alone and once for a whole N6SBC run (WAVE
// file in, coded file and check file out, registry progress).
#include "sbcenc/codec/BitReader.h"
#include "sbcenc/codec/FrameDecoder.h"
#include "sbcenc/codec/FrameEncoder.h"
#include "sbcenc/codec/RmltToSamples.h"
#include "sbcenc/codec/SamplesToRmlt.h"
#include "sbcenc/program/SubBandEncoder.h"
#include "sbcenc/program/WaveFileFormat.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

// The length of the coded audio in seconds, which is also the audio time per iteration behind the
// real-time factor.
constexpr double Seconds = 60.0;

// Sample rate of each mode's nominal rate: 7, 14 and 28 regions.
int RateFor(int regions) { return regions == 7 ? 8000 : (regions == 14 ? 16000 : 32000); }

// Two tones, the second gliding upward over time, plus noise from a fixed-seed linear congruential
// generator, so every run codes the same samples.
std::vector<std::int16_t> Music(int rate)
{
    std::vector<std::int16_t> samples(static_cast<size_t>(Seconds * rate));
    std::uint32_t noise = 1;
    for (size_t n = 0; n < samples.size(); ++n) {
        noise = noise * 1664525u + 1013904223u;
        const double t = static_cast<double>(n) / rate;
        const double tone = 6000 * std::sin(2 * std::numbers::pi * 440 * t) + 3000 * std::sin(2 * std::numbers::pi * 1250 * t * (1 + t / 60));
        // noise >> 22 keeps the top 10 bits, 0 to 1023, so the added noise runs from −512 to 511.
        samples[n] = static_cast<std::int16_t>(tone + static_cast<int>(noise >> 22) - 512);
    }
    return samples;
}

// The samples to code: those of the 16-bit mono WAVE file that SBCENC_BENCH_INPUT names when it
// is set (the bench script hands over the file it runs N6SBC on), else generated music.
std::vector<std::int16_t> Input(int rate)
{
    const char* path = std::getenv("SBCENC_BENCH_INPUT");
    if (path == nullptr || *path == '\0')
        return Music(rate);
    n6sbc::TWaveFileFormat wave;
    // When a file is named, its samples are used at the file's own rate, and the rate argument is
    // not used.
    wave.LoadFromFile(path, static_cast<int>(TPcmKind::PcmS16));
    n6sbc::TLargeFile& data = wave.PcmS16Data();
    std::vector<std::uint8_t> bytes(static_cast<size_t>(data.GetSize()));
    data.SetPosition(0);
    data.ReadBytes(bytes.data(), data.GetSize());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (size_t n = 0; n < samples.size(); ++n)
        samples[n] = static_cast<std::int16_t>(bytes[2 * n] | (bytes[2 * n + 1] << 8));
    return samples;
}

double PeakMemoryMiB()
{
    // VmHWM, the peak resident set in kB, is read from Linux's process status; the result is 0
    // when the field is not found.
    std::ifstream status("/proc/self/status");
    std::string name;
    for (long kilobytes = 0; status >> name;) {
        if (name == "VmHWM:" && status >> kilobytes)
            return kilobytes / 1024.0;
    }
    return 0;
}

void SetCounters(benchmark::State& state)
{
    // An iteration-invariant rate of 60 s, giving audio seconds coded per second of wall time,
    // since both benchmarks use real time.
    state.counters["x_realtime"] = benchmark::Counter(Seconds, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_MiB"] = PeakMemoryMiB();
}

// args: regions, bit rate
void BM_CodecEncodeDecode(benchmark::State& state)
{
    const int regions = static_cast<int>(state.range(0));
    // Bits per frame at 50 frames a second: 16,000 b/s gives 320 bits, 24,000 gives 480 and 48,000
    // gives 960.
    const int bits = static_cast<int>(state.range(1)) / 50;
    // Samples per frame: 160 for 7 regions, 320 for 14 and 640 for 28, each 20 ms at that mode's
    // rate.
    const int length = regions * 160 / 7;
    const std::vector<std::int16_t> input = Input(RateFor(regions));
    // words holds one coded frame as 16-bit words, e.g. 20 words for 320 bits; analysis and
    // synthesis carry the transform state from frame to frame.
    std::vector<std::int16_t> analysis(length), synthesis(length / 2), coefs(length), out(length), words(bits / 16);
    for (auto _ : state) {
        // The transform state and the random state are reset every iteration, so each pass starts
        // the same way.
        std::fill(analysis.begin(), analysis.end(), 0);
        std::fill(synthesis.begin(), synthesis.end(), 0);
        n6sbc::RandomState random;
        // A trailing partial frame is not coded; 60 s at 8 kHz is exactly 3,000 frames.
        for (size_t start = 0; start + length <= input.size(); start += length) {
            const std::int16_t shift = n6sbc::SamplesToRmltCoefs(input.data() + start, analysis.data(), coefs.data(), length);
            n6sbc::EncodeFrame(bits, regions, coefs.data(), shift, words.data());
            n6sbc::BitReader reader;
            reader.Start(words.data(), bits);
            std::int16_t decodedShift = 0;
            // The decoder takes its shift from the coded bits, not from the encoder's value.
            n6sbc::DecodeFrame(reader, random, regions, coefs.data(), decodedShift);
            n6sbc::RmltCoefsToSamples(coefs.data(), synthesis.data(), out.data(), length, decodedShift);
        }
        benchmark::DoNotOptimize(out.data());
    }
    SetCounters(state);
}
BENCHMARK(BM_CodecEncodeDecode)->Args({7, 16000})->Args({14, 24000})->Args({28, 48000})->Unit(benchmark::kMillisecond)->UseRealTime();

// Writes a 44-byte RIFF header for 16-bit mono PCM: the RIFF size is 36 plus the data bytes, then
// a 16-byte format chunk, a byte rate of 2 × rate and a block alignment of 2; the integers go out
// in host byte order.
void WriteWave(const std::filesystem::path& path, int rate, const std::vector<std::int16_t>& samples)
{
    const auto u32 = [](std::ofstream& out, std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [](std::ofstream& out, std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream out(path, std::ios::binary);
    const std::uint32_t bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    u32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(out, 16);
    u16(out, 1);
    u16(out, 1);
    u32(out, static_cast<std::uint32_t>(rate));
    u32(out, static_cast<std::uint32_t>(rate * 2));
    u16(out, 2);
    u16(out, 16);
    out.write("data", 4);
    u32(out, bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

// args: regions, compression rate index
void BM_ProgramRun(benchmark::State& state)
{
    const int regions = static_cast<int>(state.range(0));
    const int rate = RateFor(regions);
    const auto folder = std::filesystem::temp_directory_path() / ("sbcenc-bench-" + std::to_string(regions));
    std::filesystem::create_directories(folder);
    ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    WriteWave(folder / "in.wav", rate, Music(rate));
    for (auto _ : state) {
        // A new encoder each iteration encodes the WAVE, then reopens the coded file and writes
        // the decoded check file; a nonzero status ends the benchmark with an error.
        n6sbc::TSubBandEncoder encoder;
        encoder.Open((folder / "in.wav").string(), (folder / "out.sbc").string(), static_cast<int>(state.range(1)));
        encoder.Encode();
        if (encoder.OpenCoded((folder / "out.sbc").string()))
            encoder.WriteDecodedWave();
        if (encoder.GetStatus() != 0)
            state.SkipWithError("the run failed");
    }
    SetCounters(state);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ProgramRun)->Args({7, 4})->Args({14, 3})->Args({28, 3})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
