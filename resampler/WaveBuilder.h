#pragma once

#include "resampler/ChunkBuffer.h"

#include <cstdint>
#include <string>

namespace drovelsrc {

// Collects the converted 16-bit mono samples behind room for the WAVE header and saves them
// as a scrambled WAVE file.
class WaveBuilder {
public:
    void Reset();
    // Adds count samples given as 16-bit little-endian bytes; false when a WAVE could no
    // longer say how much it holds.
    bool AddChunk(const std::uint8_t* bytes, std::size_t count);

    bool SaveWave(const std::string& path, std::uint32_t rate);
    const std::string& ErrorText() const { return errorText_; }

private:
    void AppendUInt16(std::uint16_t value);
    void AppendUInt32(std::uint32_t value);
    void AppendTag(const char (&tag)[5]);

    ChunkBuffer buffer_;
    std::string errorText_;
};

} // namespace drovelsrc
