#pragma once

#include "core/Largefile.h"

#include <cstdint>
#include <string>

class TWaveFileFormat;

// A pass over a wave's 16-bit mono samples; results are returned, never raised.
class TFilter_Base {
public:
    virtual ~TFilter_Base() = default;

    // 2 with a message when the wave has no 16-bit samples; otherwise Apply's result.
    std::int32_t Execute(TWaveFileFormat& wave);
    virtual std::int32_t Apply(TLargeFile& data) = 0;

    std::int32_t SampleRate = 0;
    std::int32_t SampleCount = 0;
    TWaveFileFormat* Wave = nullptr;
    std::int32_t Result = 0;
    std::string Message;
};
