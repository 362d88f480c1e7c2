#pragma once

#include "MediaStatus.h"
#include "ResamplerProps.h"
#include "Transform.h"

namespace resampler {

// The audio resampler: one transform that changes rate, channel count and sample format,
// with its quality setting. The interfaces it hands out live as long as the resampler.
class AudioResampler {
public:
    virtual ~AudioResampler() = default;

    virtual MediaStatus GetTransform(Transform*& transform) = 0;
    virtual MediaStatus GetProperties(ResamplerProps*& properties) = 0;
};

} // namespace resampler
