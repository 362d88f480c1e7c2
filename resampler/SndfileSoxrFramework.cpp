/*
 * Connects the framework interface to concrete parts: a direct PCM WAVE reader with libsndfile as
 * fallback, and the soxr resampler. The start-up and shutdown calls do nothing.
 */
#include "resampler/SndfileSoxrFramework.h"

#include "resampler/PcmWaveSourceReader.h"
#include "resampler/SndfileSourceReader.h"
#include "resampler/SoxrResampler.h"

namespace drovelsrc {

MediaStatus SndfileSoxrFramework::Initialize()
{
    return status::Ok;
}

void SndfileSoxrFramework::Uninitialize() {}

MediaStatus SndfileSoxrFramework::Startup()
{
    return status::Ok;
}

void SndfileSoxrFramework::Shutdown() {}

MediaStatus SndfileSoxrFramework::CreateSourceReader(const std::string& path, std::unique_ptr<SourceReader>& reader)
{
    reader = PcmWaveSourceReader::Open(path);
    // The WAVE reader is tried first. Only when it yields nothing does libsndfile decide the
    // status, and it sets the reader only on success.
    return reader ? status::Ok : SndfileSourceReader::Open(path, reader);
}

MediaStatus SndfileSoxrFramework::CreateMediaType(std::unique_ptr<MediaType>& type)
{
    type = std::make_unique<MediaType>();
    return status::Ok;
}

MediaStatus SndfileSoxrFramework::CreateResampler(std::unique_ptr<AudioResampler>& resampler)
{
    resampler = std::make_unique<SoxrResampler>();
    return status::Ok;
}

MediaStatus SndfileSoxrFramework::CreateSample(std::shared_ptr<MediaSample>& sample)
{
    return GuardAllocation([&] {
        sample = std::make_shared<MediaSample>();
        return status::Ok;
    });
}

MediaStatus SndfileSoxrFramework::CreateMemoryBuffer(std::size_t maxLength, std::shared_ptr<MediaBuffer>& buffer)
{
    // GuardAllocation turns a failed allocation of maxLength bytes into a status, like any other
    // failure.
    return GuardAllocation([&] {
        buffer = std::make_shared<MediaBuffer>(maxLength);
        return status::Ok;
    });
}

} // namespace drovelsrc
