#pragma once

#include "resampler/MediaFramework.h"

namespace drovelsrc {

// The media framework on libsndfile (decoding; a plain 16-bit PCM WAVE is read directly) and
// libsoxr (resampling); it needs no start-up.
class SndfileSoxrFramework : public MediaFramework {
public:
    MediaStatus Initialize() override;
    void Uninitialize() override;
    MediaStatus Startup() override;
    void Shutdown() override;

    MediaStatus CreateSourceReader(const std::string& path, std::unique_ptr<SourceReader>& reader) override;
    MediaStatus CreateMediaType(std::unique_ptr<MediaType>& type) override;
    MediaStatus CreateResampler(std::unique_ptr<AudioResampler>& resampler) override;
    MediaStatus CreateSample(std::shared_ptr<MediaSample>& sample) override;
    MediaStatus CreateMemoryBuffer(std::size_t maxLength, std::shared_ptr<MediaBuffer>& buffer) override;
};

} // namespace drovelsrc
