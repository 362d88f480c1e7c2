#pragma once

#include "audio/Filter_Base.h"

// Peak normalisation: scales the samples so that the peak reaches TargetLevel x 32767 and,
// with TrimToSpan, drops the leading and trailing zero samples.
class TFilter_RegularAmp : public TFilter_Base {
public:
    // 0 when done; 0x2001, the data untouched, when a scaled sample would not fit 16 bits.
    std::int32_t Apply(TLargeFile& data) override;

    bool TrimToSpan = true;
    float TargetLevel = 1.0f;
};
