#pragma once

#include "MediaStatus.h"

namespace resampler {

// The quality setting of an audio resampler.
class ResamplerProps {
public:
    virtual ~ResamplerProps() = default;

    // 1 (fastest) to 60 (best).
    virtual MediaStatus SetHalfFilterLength(int length) = 0;
};

} // namespace resampler
