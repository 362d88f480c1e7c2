/*
 * Builds an IMA ADPCM image of a wave's 16-bit samples in memory and saves the same bytes as a
 * side file. Encode checks the wave and records its path and format, then EncodeWave writes the
 * header from the first sample and drives EncodeCodes. EncodeCodes reads the rest in fixed pieces
 * and codes each through AdpcmEncodeBlock, carrying the predictor and step index across pieces.
 * Output must be set by the caller before Encode, and the process shares one encoder through
 * Ad4Encoder.
 */
#include "audio/Encoder_AD4.h"

#include "audio/detail/AudioFormat.h"
#include "audio/WaveFileFormat.h"
#include "platform/AtomicFile.h"
#include "platform/PathResolver.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

namespace Message {
constexpr const char* kSideFileFailed = "Cannot create file ";
} // namespace Message

constexpr std::int32_t HeaderBytes = 10;
// Samples read and coded per pass; even, so only the last piece can leave a lone nibble.
constexpr std::int32_t PieceSamples = 32768;
// Indexed by the 4-bit code; bit 8 is the sign and does not change the step, so the two halves are
// equal.
constexpr std::int32_t IndexAdjust[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

std::string SideFileOf(const std::string& waveFile)
{
    if (waveFile.empty())
        return {};
    // "dir/a.wav" becomes "dir/a.ad4"; a name with no extension gets ".ad4" appended.
    return std::filesystem::path(waveFile).replace_extension(".ad4").string();
}

} // namespace

// The quantizer step for each step index 0..88, read by EncodeSample.
const std::int32_t TEncoder_AD4::StepSizeTable[MaxStepIndex + 1] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

namespace {

// The step index that follows each index and code, clamped to the table.
struct TNextIndex {
    std::uint8_t of[TEncoder_AD4::MaxStepIndex + 1][16];
};

// Evaluated at compile time; for example index 0 with code 0 clamps -1 up to 0, and index 88 with
// code 7 clamps 96 down to 88.
constexpr TNextIndex MakeNextIndex()
{
    TNextIndex table{};
    for (std::int32_t index = 0; index <= TEncoder_AD4::MaxStepIndex; ++index)
        for (std::int32_t code = 0; code < 16; ++code)
            table.of[index][code] = static_cast<std::uint8_t>(std::clamp(index + IndexAdjust[code], 0, TEncoder_AD4::MaxStepIndex));
    return table;
}

constexpr TNextIndex NextIndex = MakeNextIndex();

// One code: each bit of the magnitude is decided without a branch, as the choices follow the
// signal and cannot be predicted.
inline std::int32_t EncodeSample(std::int32_t sample, std::int32_t& predictor, std::int32_t& index)
{
    std::int32_t step = TEncoder_AD4::StepSizeTable[index];
    std::int32_t diff = sample - predictor;
    // All ones when diff is negative, else zero; the next line then takes the magnitude without a
    // branch.
    const std::int32_t negative = diff >> 31;
    diff = (diff ^ negative) - negative;
    // With index 0 (step 7) and diff 20: vpdiff starts at 0. Bit 4 is taken (diff 13, vpdiff 7),
    // then bit 2 with step 3 (diff 10, vpdiff 10), then bit 1 with step 1 (vpdiff 11). This gives
    // code 7, the predictor moves by 11 and the index goes to 8.
    std::int32_t vpdiff = step >> 3;
    std::int32_t code = 0;
    for (std::int32_t bit = 4; bit != 0; bit >>= 1, step >>= 1) {
        // A mask of all ones when the step fits, so the three following lines either apply the
        // step or do nothing.
        const std::int32_t taken = -static_cast<std::int32_t>(diff >= step);
        code |= bit & taken;
        diff -= step & taken;
        vpdiff += step & taken;
    }
    // The decoded value is clamped so the predictor stays a 16-bit sample.
    predictor = std::clamp(predictor + ((vpdiff ^ negative) - negative), -32768, 32767);
    code |= 8 & negative;
    index = NextIndex.of[index][code];
    return code;
}

} // namespace

void AdpcmEncodeBlock(const std::int16_t* samples, std::uint8_t* output, TAdpcmState& state)
{
    // Working copies are written back at the end, so the next block continues from where this one
    // stopped.
    std::int32_t predictor = state.predictor;
    std::int32_t index = state.index;
    const std::int64_t pairs = state.count / 2;
    for (std::int64_t i = 0; i < pairs; ++i) {
        const std::int32_t low = EncodeSample(samples[2 * i], predictor, index);
        const std::int32_t high = EncodeSample(samples[2 * i + 1], predictor, index);
        output[i] = static_cast<std::uint8_t>(low | (high << 4));
    }
    if (state.count % 2 != 0)
        output[pairs] = static_cast<std::uint8_t>(EncodeSample(samples[state.count - 1], predictor, index));
    state.predictor = predictor;
    state.index = index;
}

bool TEncoder_AD4::Encode(TWaveFileFormat& wave)
{
    Wave = &wave;
    // The side path and cleared warning are set before the checks, so they reflect this wave even
    // when nothing is coded.
    SideFilePath = SideFileOf(wave.FileName);
    SideFileError.clear();
    if (Output == nullptr || !wave.PcmS16Data.IsOpen() || wave.PcmS16Data.GetSize() < 2)
        return false;
    BitsPerSample = static_cast<std::int32_t>(wave.GetBitsPerSample());
    SampleRate = static_cast<std::int32_t>(wave.GetSampleRate());
    EncodeWave();
    return true;
}

std::int32_t TEncoder_AD4::EncodeWave()
{
    TLargeFile& samples = Wave->PcmS16Data;
    const std::int64_t n = samples.GetSize() / 2;
    SampleCount = static_cast<std::int32_t>(n);
    std::int16_t first = 0;
    samples.SetPosition(0);
    // The first sample goes into the header, not into a code; coding then starts at the second
    // sample.
    samples.Read(&first, 2);

    std::uint8_t header[HeaderBytes] = {0x48, 4};
    audioformat::PutLE(&header[2], static_cast<std::uint32_t>(n - 1), 4);
    audioformat::PutLE(&header[6], static_cast<std::uint32_t>(Wave->GetSampleRate() / 2), 2);
    // Excess form: -32768 is stored as 0, 0 as 32768, 32767 as 65535.
    audioformat::PutLE(&header[8], static_cast<std::uint32_t>(first + 0x8000), 2);
    // The stream is emptied, then sized to the header plus n/2 code bytes. For example, n = 6 puts
    // the first sample in the header and 5 codes in 3 bytes, 13 bytes in all.
    Output->SetSize64(0);
    Output->SetSize64(n / 2 + HeaderBytes);
    Output->SetPosition(0);
    Output->Write(header, HeaderBytes);
    EncodeCodes(samples, n - 1, first);
    samples.SetPosition(samples.GetSize());

    const auto& image = Output->Bytes();
    const std::string_view bytes(reinterpret_cast<const char*>(image.data()), image.size());
    // A failed side file only leaves a warning; the image in Output and the returned count stand.
    if (!SideFilePath.empty() && !platform::WriteFileAtomically(platform::ResolvePath(SideFilePath), bytes))
        SideFileError = Message::kSideFileFailed + ("\"" + SideFilePath + "\"");
    return SampleCount;
}

void TEncoder_AD4::EncodeCodes(TLargeFile& samples, std::int64_t count, std::int16_t first)
{
    // An even piece keeps every piece's first code in a low nibble.
    std::vector<std::int16_t> piece(PieceSamples);
    std::vector<std::uint8_t> codes(PieceSamples / 2);
    TAdpcmState state{first, 0, 0};
    // A count of 32769 codes runs as one piece of 32768 (16384 bytes) and one of 1 (1 byte).
    for (std::int64_t done = 0; done < count; done += state.count) {
        state.count = std::min<std::int64_t>(PieceSamples, count - done);
        samples.Read(piece.data(), static_cast<std::int32_t>(state.count * 2));
        AdpcmEncodeBlock(piece.data(), codes.data(), state);
        Output->Write(codes.data(), static_cast<std::int32_t>((state.count + 1) / 2));
    }
}

TEncoder_AD4& Ad4Encoder()
{
    // Created on the first call and shared by every caller after it, fields included.
    static TEncoder_AD4 encoder;
    return encoder;
}
