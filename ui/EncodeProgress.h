#pragma once

#include <cstddef>
#include <cstdint>

// The two bars of the encoder status bar: the file N6SBC works on, from its registry values
// "position" of "total", and the batch of jobs queued since the queue was last idle.
struct TEncodeProgress {
    int FilePercent = 0;
    int BatchPercent = 0;

    // A total of 0 counts as 1, an empty batch as one job; both percents stay within 0..100.
    static TEncodeProgress Of(std::int32_t total, std::int32_t position, std::size_t batchLength, std::size_t waitLength);
};
