#pragma once

#include "audio/Filter_Base.h"

// Silence trimming: keeps the samples from the first to the last non-zero one.
class TFilter_TrimMute : public TFilter_Base {
public:
    std::int32_t Apply(TLargeFile& data) override;

    // Byte offsets of the first and the last non-zero sample; -1 when there is none.
    std::int64_t FirstOffset = -1;
    std::int64_t LastOffset = -1;
};
