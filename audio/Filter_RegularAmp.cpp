/*
 * Scales a wave's samples so that the largest magnitude reaches TargetLevel times 32767. It can
 * also cut the leading and trailing zero samples. Every scaled sample is checked to fit 16 bits
 * before any is written, so an overflow leaves the data untouched.
 */
#include "audio/Filter_RegularAmp.h"

#include "audio/detail/AudioFormat.h"
#include "audio/detail/FilterSamples.h"

#include <cmath>
#include <cstdlib>

namespace {

namespace Message {
constexpr const char* kOverflow = "amplitude exceeds max value ! @ sample %d";
} // namespace Message

constexpr std::int32_t ResultOverflow = 0x2001;
constexpr std::int64_t BlockSamples = 4096;

// s x gain in single precision, truncated toward zero.
std::int64_t Scaled(std::int16_t s, float gain)
{
    const float value = static_cast<float>(s) * gain;
    // Values too large for a 64-bit integer are pinned to its ends, so the cast is defined and
    // Fits still rejects them.
    return std::fabs(value) < 1e18f ? static_cast<std::int64_t>(value) : (value < 0 ? INT64_MIN : INT64_MAX);
}

bool Fits(std::int64_t value) { return value >= -32768 && value <= 32767; }

} // namespace

std::int32_t TFilter_RegularAmp::Apply(TLargeFile& data)
{
    std::vector<std::int16_t> samples = filtersamples::Read(data);
    // Matches the count Execute took from the same file size.
    samples.resize(static_cast<std::size_t>(SampleCount));
    std::int32_t peak = 0;
    std::int64_t first = -1, last = -1;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] == 0)
            continue;
        peak = std::max(peak, std::abs(static_cast<std::int32_t>(samples[i])));
        // first and last end as the first and last nonzero samples.
        first = first < 0 ? static_cast<std::int64_t>(i) : first;
        last = static_cast<std::int64_t>(i);
    }
    Result = 0;
    // All-zero or empty data succeeds unchanged, avoiding a division by zero.
    if (peak == 0)
        return Result;
    // TargetLevel 0.5 with peak 16384 gives a gain of about 0.99997, so 16384 scales to 16383.5
    // and truncates to 16383.
    const float gain = TargetLevel * 32767.0f / static_cast<float>(peak);
    if (!TrimToSpan) {
        first = 0;
        last = SampleCount - 1;
    }
    // A failing sample stops the pass before anything is written.
    for (std::int64_t i = first; i <= last; ++i) {
        if (Fits(Scaled(samples[static_cast<std::size_t>(i)], gain)))
            continue;
        this->Message = audioformat::Text(Message::kOverflow, static_cast<int>((i - first) % BlockSamples));
        Result = ResultOverflow;
        return Result;
    }
    std::vector<std::int16_t> span;
    span.reserve(static_cast<std::size_t>(last - first + 1));
    for (std::int64_t i = first; i <= last; ++i)
        span.push_back(static_cast<std::int16_t>(Scaled(samples[static_cast<std::size_t>(i)], gain)));
    // The kept span goes to the start of the file and the length is cut to it. With trimming, 0,
    // 0, 5, -3, 0 keeps 5 and -3 in 4 bytes.
    filtersamples::Overwrite(data, span);
    data.SetLength(static_cast<std::int64_t>(span.size()) * 2);
    return Result;
}
