/*
 * Serves one float audio stream by asking the subclass's ReadFrames for fixed blocks of frames and
 * wrapping each block in a sample. A zero-frame result counts as the end only once the header's
 * frame count has been read.
 */
#include "resampler/FloatSourceReader.h"

namespace drovelsrc {
namespace {

constexpr std::int64_t kFramesPerSample = 4096;
constexpr std::uint32_t kFloatBits = 32;

} // namespace

// The stream argument is ignored: any call, even one for all streams, sets the single selection
// flag.
MediaStatus FloatSourceReader::SetStreamSelection(ReaderStream, bool selected)
{
    selected_ = selected;
    return status::Ok;
}

MediaStatus FloatSourceReader::SetCurrentMediaType(ReaderStream stream, const MediaType& type)
{
    if (stream != ReaderStream::FirstAudio)
        return status::InvalidStreamNumber;
    // Only checks the requested type and stores nothing, since the reported type is always float.
    const bool decodable = type.Has(MediaAttribute::MajorType, major_type::Audio) &&
                           type.Has(MediaAttribute::Subtype, audio_subtype::Float);
    return decodable ? status::Ok : status::InvalidMediaType;
}

MediaStatus FloatSourceReader::GetCurrentMediaType(ReaderStream stream, std::unique_ptr<MediaType>& type)
{
    if (stream != ReaderStream::FirstAudio)
        return status::InvalidStreamNumber;
    // For 2 channels this gives 2 * 32 / 8 = 8 bytes per frame and, at 44100 Hz, 352800 bytes a
    // second.
    const std::uint32_t blockAlign = channels_ * kFloatBits / 8;
    type = std::make_unique<MediaType>();
    type->SetAttribute(MediaAttribute::MajorType, major_type::Audio);
    type->SetAttribute(MediaAttribute::Subtype, audio_subtype::Float);
    type->SetAttribute(MediaAttribute::NumChannels, channels_);
    type->SetAttribute(MediaAttribute::SamplesPerSecond, rate_);
    type->SetAttribute(MediaAttribute::BlockAlignment, blockAlign);
    type->SetAttribute(MediaAttribute::AvgBytesPerSecond, blockAlign * rate_);
    type->SetAttribute(MediaAttribute::BitsPerSample, kFloatBits);
    type->SetAttribute(MediaAttribute::AllSamplesIndependent, 1);
    return status::Ok;
}

MediaStatus FloatSourceReader::ReadSample(ReaderStream stream, std::uint32_t& flags,
                                          std::shared_ptr<MediaSample>& sample)
{
    flags = 0;
    sample.reset();
    if (stream != ReaderStream::FirstAudio || !selected_)
        return status::InvalidStreamNumber;
    return GuardAllocation([&] { return ReadBlock(flags, sample); });
}

MediaStatus FloatSourceReader::ReadBlock(std::uint32_t& flags, std::shared_ptr<MediaSample>& sample)
{
    const std::size_t frameBytes = sizeof(float) * channels_;
    // Each sample holds up to 4096 frames, so a stereo buffer is 8 * 4096 = 32768 bytes.
    auto buffer = std::make_shared<MediaBuffer>(frameBytes * kFramesPerSample);
    const auto frames = ReadFrames(reinterpret_cast<float*>(buffer->Data()), kFramesPerSample);
    if (!frames)
        return status::ReadFault;
    if (*frames <= 0) {
        // The decoder stopping short of the length the header promised is a failed read.
        if (framesRead_ < frames_)
            return status::ReadFault;
        flags = reader_flags::EndOfStream;
        return status::Ok;
    }
    framesRead_ += *frames;
    // A short last block sets only the bytes it actually filled as the current length.
    buffer->SetCurrentLength(frameBytes * static_cast<std::size_t>(*frames));
    sample = std::make_shared<MediaSample>();
    return sample->AddBuffer(std::move(buffer));
}

} // namespace drovelsrc
