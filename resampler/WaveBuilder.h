#pragma once

#include "resampler/ChunkBuffer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace drovelsrc {

// Collects the converted 16-bit mono samples in chunks and saves them as a scrambled WAVE file.
class WaveBuilder {
public:
    void Reset() { chunks_.clear(); }
    // Adds count samples given as 16-bit little-endian bytes.
    void AddChunk(const std::uint8_t* bytes, std::size_t count);

    bool SaveWave(const std::string& path, std::uint32_t rate);
    const std::string& ErrorText() const { return errorText_; }

private:
    void AppendUInt16(std::uint16_t value);
    void AppendUInt32(std::uint32_t value);
    void AppendSamples(const std::vector<std::int16_t>& samples);
    void AppendTag(const char (&tag)[5]);

    std::vector<std::vector<std::int16_t>> chunks_;
    ChunkBuffer buffer_;
    std::string errorText_;
};

} // namespace drovelsrc
