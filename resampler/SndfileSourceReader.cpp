#include "resampler/SndfileSourceReader.h"

#include <filesystem>

namespace drovelsrc {
namespace {

constexpr sf_count_t kFramesPerSample = 16384;
constexpr std::uint32_t kFloatBits = 32;

} // namespace

SndfileSourceReader::~SndfileSourceReader()
{
    sf_close(file_);
}

MediaStatus SndfileSourceReader::Open(const std::string& path, std::unique_ptr<SourceReader>& reader)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        std::error_code error;
        return std::filesystem::exists(path, error) ? status::UnsupportedFormat : status::FileNotFound;
    }
    if (info.channels <= 0 || info.samplerate <= 0) {
        sf_close(file);
        return status::UnsupportedFormat;
    }
    reader.reset(new SndfileSourceReader(file, info));
    return status::Ok;
}

MediaStatus SndfileSourceReader::SetStreamSelection(ReaderStream, bool selected)
{
    selected_ = selected;
    return status::Ok;
}

MediaStatus SndfileSourceReader::SetCurrentMediaType(ReaderStream stream, const MediaType& type)
{
    if (stream != ReaderStream::FirstAudio)
        return status::InvalidStreamNumber;
    const bool decodable = type.Has(MediaAttribute::MajorType, major_type::Audio) &&
                           type.Has(MediaAttribute::Subtype, audio_subtype::Float);
    return decodable ? status::Ok : status::InvalidMediaType;
}

MediaStatus SndfileSourceReader::GetCurrentMediaType(ReaderStream stream, std::unique_ptr<MediaType>& type)
{
    if (stream != ReaderStream::FirstAudio)
        return status::InvalidStreamNumber;
    const auto channels = static_cast<std::uint32_t>(info_.channels);
    const auto rate = static_cast<std::uint32_t>(info_.samplerate);
    const std::uint32_t blockAlign = channels * kFloatBits / 8;
    type = std::make_unique<MediaType>();
    type->SetAttribute(MediaAttribute::MajorType, major_type::Audio);
    type->SetAttribute(MediaAttribute::Subtype, audio_subtype::Float);
    type->SetAttribute(MediaAttribute::NumChannels, channels);
    type->SetAttribute(MediaAttribute::SamplesPerSecond, rate);
    type->SetAttribute(MediaAttribute::BlockAlignment, blockAlign);
    type->SetAttribute(MediaAttribute::AvgBytesPerSecond, blockAlign * rate);
    type->SetAttribute(MediaAttribute::BitsPerSample, kFloatBits);
    type->SetAttribute(MediaAttribute::AllSamplesIndependent, 1);
    return status::Ok;
}

MediaStatus SndfileSourceReader::ReadSample(ReaderStream stream, std::uint32_t& flags,
                                            std::shared_ptr<MediaSample>& sample)
{
    flags = 0;
    sample.reset();
    if (stream != ReaderStream::FirstAudio || !selected_)
        return status::InvalidStreamNumber;
    return GuardAllocation([&] { return ReadBlock(flags, sample); });
}

MediaStatus SndfileSourceReader::ReadBlock(std::uint32_t& flags, std::shared_ptr<MediaSample>& sample)
{
    const std::size_t frameBytes = sizeof(float) * static_cast<std::size_t>(info_.channels);
    auto buffer = std::make_shared<MediaBuffer>(frameBytes * kFramesPerSample);
    const sf_count_t frames = sf_readf_float(file_, reinterpret_cast<float*>(buffer->Data()), kFramesPerSample);
    if (sf_error(file_) != SF_ERR_NO_ERROR)
        return status::ReadFault;
    if (frames <= 0) {
        // The decoder stopping short of the length the header promised is a failed read.
        if (framesRead_ < info_.frames)
            return status::ReadFault;
        flags = reader_flags::EndOfStream;
        return status::Ok;
    }
    framesRead_ += frames;
    buffer->SetCurrentLength(frameBytes * static_cast<std::size_t>(frames));
    sample = std::make_shared<MediaSample>();
    return sample->AddBuffer(std::move(buffer));
}

} // namespace drovelsrc
