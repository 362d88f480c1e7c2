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
constexpr std::int32_t IndexAdjust[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

std::string SideFileOf(const std::string& waveFile)
{
    if (waveFile.empty())
        return {};
    return std::filesystem::path(waveFile).replace_extension(".ad4").string();
}

} // namespace

const std::int32_t TEncoder_AD4::StepSizeTable[MaxStepIndex + 1] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

void AdpcmEncodeBlock(const std::int16_t* samples, std::uint8_t* output, TAdpcmState& state)
{
    std::int32_t predictor = state.predictor;
    std::int32_t index = state.index;
    for (std::int64_t i = 0; i < state.count; ++i) {
        std::int32_t step = TEncoder_AD4::StepSizeTable[index];
        std::int32_t diff = samples[i] - predictor;
        const std::int32_t sign = diff < 0 ? 8 : 0;
        if (sign != 0)
            diff = -diff;
        std::int32_t code = 0;
        std::int32_t vpdiff = step >> 3;
        if (diff >= step) {
            code = 4;
            diff -= step;
            vpdiff += step;
        }
        step >>= 1;
        if (diff >= step) {
            code |= 2;
            diff -= step;
            vpdiff += step;
        }
        step >>= 1;
        if (diff >= step) {
            code |= 1;
            vpdiff += step;
        }
        predictor = std::clamp(sign != 0 ? predictor - vpdiff : predictor + vpdiff, -32768, 32767);
        code |= sign;
        index = std::clamp(index + IndexAdjust[code], 0, TEncoder_AD4::MaxStepIndex);
        if (i % 2 == 0)
            output[i / 2] = static_cast<std::uint8_t>(code);
        else
            output[i / 2] |= static_cast<std::uint8_t>(code << 4);
    }
    state.predictor = predictor;
    state.index = index;
}

bool TEncoder_AD4::Encode(TWaveFileFormat& wave)
{
    Wave = &wave;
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
    InputCopy = std::make_unique<TMemoryStream>();
    Wave->PcmS16Data.SaveToStream(*InputCopy);
    const std::int64_t n = InputCopy->GetSize() / 2;
    SampleCount = static_cast<std::int32_t>(n);
    Samples = reinterpret_cast<const std::int16_t*>(InputCopy->Bytes().data());

    std::vector<std::uint8_t> image(static_cast<std::size_t>(n / 2 + HeaderBytes), 0);
    TAdpcmState state{Samples[0], 0, n - 1};
    AdpcmEncodeBlock(Samples + 1, image.data() + HeaderBytes, state);
    image[0] = 0x48;
    image[1] = 4;
    audioformat::PutLE(&image[2], static_cast<std::uint32_t>(n - 1), 4);
    audioformat::PutLE(&image[6], static_cast<std::uint32_t>(Wave->GetSampleRate() / 2), 2);
    audioformat::PutLE(&image[8], static_cast<std::uint32_t>(Samples[0] + 0x8000), 2);
    Output->SetSize64(0);
    Output->SetPosition(0);
    Output->Write(image.data(), static_cast<std::int32_t>(image.size()));

    const std::string_view bytes(reinterpret_cast<const char*>(image.data()), image.size());
    if (!SideFilePath.empty() && !platform::WriteFileAtomically(platform::ResolvePath(SideFilePath), bytes))
        SideFileError = Message::kSideFileFailed + ("\"" + SideFilePath + "\"");
    Samples = nullptr;
    InputCopy.reset();
    return SampleCount;
}

TEncoder_AD4& Ad4Encoder()
{
    static TEncoder_AD4 encoder;
    return encoder;
}
