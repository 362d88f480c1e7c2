#pragma once

#include <cstdint>
#include <string>

// A cue point of a WAVE file, labelled by its "labl" chunk when there is one.
struct TUserMarkPoint {
    std::int32_t CueId = 0;
    // Four characters read as one little-endian value, normally "data".
    std::int32_t ChunkCode = 0;
    std::string Label;
    std::int32_t SampleOffset = 0;
};
