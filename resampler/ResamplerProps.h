#pragma once

#include "resampler/MediaStatus.h"

namespace drovelsrc {

// The quality setting of an audio resampler.
class ResamplerProps {
public:
    virtual ~ResamplerProps() = default;

    // 1 (fastest) to 60 (best).
    virtual MediaStatus SetHalfFilterLength(int length) = 0;
};

} // namespace drovelsrc
