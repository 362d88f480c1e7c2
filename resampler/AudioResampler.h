#pragma once

#include "resampler/MediaStatus.h"
#include "resampler/ResamplerProps.h"
#include "resampler/Transform.h"

namespace drovelsrc {

// The audio resampler: one transform that changes rate, channel count and sample format,
// with its quality setting. The interfaces it hands out live as long as the resampler.
class AudioResampler {
public:
    virtual ~AudioResampler() = default;

    virtual MediaStatus GetTransform(Transform*& transform) = 0;
    virtual MediaStatus GetProperties(ResamplerProps*& properties) = 0;
};

} // namespace drovelsrc
