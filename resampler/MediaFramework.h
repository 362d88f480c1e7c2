#pragma once

#include "resampler/AudioResampler.h"
#include "resampler/MediaBuffer.h"
#include "resampler/MediaSample.h"
#include "resampler/MediaStatus.h"
#include "resampler/MediaType.h"
#include "resampler/SourceReader.h"

#include <cstddef>
#include <memory>
#include <string>

namespace drovelsrc {

// The media framework the resampler program works with: start-up and shutdown, and the
// objects of a conversion.
class MediaFramework {
public:
    virtual ~MediaFramework() = default;

    // Start-up of the calling thread's use of the framework, and its end.
    virtual MediaStatus Initialize() = 0;
    virtual void Uninitialize() = 0;
    virtual MediaStatus Startup() = 0;
    virtual void Shutdown() = 0;

    virtual MediaStatus CreateSourceReader(const std::string& path, std::unique_ptr<SourceReader>& reader) = 0;
    virtual MediaStatus CreateMediaType(std::unique_ptr<MediaType>& type) = 0;
    virtual MediaStatus CreateResampler(std::unique_ptr<AudioResampler>& resampler) = 0;
    virtual MediaStatus CreateSample(std::shared_ptr<MediaSample>& sample) = 0;
    virtual MediaStatus CreateMemoryBuffer(std::size_t maxLength, std::shared_ptr<MediaBuffer>& buffer) = 0;
};

} // namespace drovelsrc
