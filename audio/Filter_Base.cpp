/*
 * Checks that a wave has 16-bit samples and records its rate and sample count before a derived
 * filter's Apply runs over them.
 */
#include "audio/Filter_Base.h"

#include "audio/WaveFileFormat.h"

namespace {

namespace Message {
constexpr const char* kNoSamples = "[X]  wave file error : signed 16 pcm not available !";
} // namespace Message

constexpr std::int32_t ResultNoSamples = 2;

} // namespace

std::int32_t TFilter_Base::Execute(TWaveFileFormat& wave)
{
    Wave = &wave;
    // Fewer than two bytes means not even one sample.
    if (!wave.PcmS16Data.IsOpen() || wave.PcmS16Data.GetSize() < 2) {
        this->Message = Message::kNoSamples;
        Result = ResultNoSamples;
        return Result;
    }
    SampleRate = static_cast<std::int32_t>(wave.GetSampleRate());
    // Apply can rely on SampleRate, SampleCount and Wave being set here.
    SampleCount = static_cast<std::int32_t>(wave.PcmS16Data.GetSize() / 2);
    return Apply(wave.PcmS16Data);
}
