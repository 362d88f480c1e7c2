#pragma once

#include "resampler/FailureLog.h"
#include "resampler/MediaFramework.h"
#include "resampler/WaveBuilder.h"

#include <cstdint>
#include <memory>
#include <string>

namespace drovelsrc {

// One conversion: decodes the source, resamples it to 16-bit mono PCM at the requested rate
// and saves it scrambled. Each failing step records its site in the log and ends the conversion.
class ResamplerJob {
public:
    ResamplerJob(MediaFramework& framework, FailureLog& log) : framework_(framework), log_(log) {}

    MediaStatus RunConversion(const std::string& sourcePath, const std::string& destinationPath, std::uint32_t rate);

private:
    MediaStatus Convert(const std::string& sourcePath, const std::string& destinationPath);
    MediaStatus ConfigureSourceReader(std::unique_ptr<MediaType>& inputType);
    MediaStatus CreateResampler(const MediaType& inputType);
    MediaStatus CreatePcmMediaType(std::unique_ptr<MediaType>& type);
    MediaStatus ApplyTransform();
    MediaStatus PullOutput();
    MediaStatus CollectOutputSamples(MediaSample& sample);
    // Records a failed status at its site; returns the status.
    MediaStatus Step(int site, MediaStatus status);

    MediaFramework& framework_;
    FailureLog& log_;
    std::unique_ptr<SourceReader> reader_;
    std::unique_ptr<AudioResampler> resampler_;
    Transform* transform_ = nullptr;
    std::uint32_t rate_ = 0;
    std::size_t bufferSize_ = 0;
    WaveBuilder builder_;
};

} // namespace drovelsrc
