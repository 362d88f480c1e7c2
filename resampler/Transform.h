#pragma once

#include "resampler/MediaSample.h"
#include "resampler/MediaStatus.h"
#include "resampler/MediaType.h"

#include <cstddef>
#include <cstdint>

namespace drovelsrc {

enum class TransformMessage { Flush, BeginStreaming, StartOfStream, Drain };

struct OutputStreamInfo {
    std::size_t sampleSize = 0;
};

// A media transform with one input and one output stream (stream 0): input samples go in,
// output samples are pulled out until it answers NeedMoreInput.
class Transform {
public:
    virtual ~Transform() = default;

    virtual MediaStatus SetInputType(std::uint32_t stream, const MediaType& type) = 0;
    virtual MediaStatus SetOutputType(std::uint32_t stream, const MediaType& type) = 0;
    virtual MediaStatus GetInputStatus(std::uint32_t stream, bool& acceptsData) = 0;
    virtual MediaStatus ProcessMessage(TransformMessage message) = 0;
    virtual MediaStatus ProcessInput(std::uint32_t stream, const MediaSample& sample) = 0;
    virtual MediaStatus GetOutputStreamInfo(std::uint32_t stream, OutputStreamInfo& info) = 0;
    // Fills the sample's first buffer; NeedMoreInput when nothing is waiting.
    virtual MediaStatus ProcessOutput(std::uint32_t stream, MediaSample& sample) = 0;
};

} // namespace drovelsrc
