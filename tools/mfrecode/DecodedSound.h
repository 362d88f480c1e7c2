#pragma once

#include <cstdint>
#include <vector>

namespace mfrecode {

// 16-bit samples at the rate and channel count of the source, channels interleaved.
struct DecodedSound {
    long rate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;
};

} // namespace mfrecode
