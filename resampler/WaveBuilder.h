#pragma once

#include "resampler/ScrambledWriter.h"

#include <cstdint>
#include <string>

namespace drovelsrc {

// Writes the converted 16-bit mono samples, as they come, behind room for the WAVE header and
// saves them as a scrambled WAVE file once the header is filled in.
class WaveBuilder {
public:
    // Starts the WAVE at the path; nothing stands there until SaveWave.
    void Begin(const std::string& path);
    // Adds count samples given as 16-bit little-endian bytes; false when a WAVE could no
    // longer say how much it holds.
    bool AddChunk(const std::uint8_t* bytes, std::size_t count);
    // Drops a WAVE not saved.
    void Discard() { file_.Discard(); }

    bool SaveWave(std::uint32_t rate);
    const std::string& ErrorText() const { return errorText_; }

private:
    void AppendUInt16(std::uint16_t value);
    void AppendUInt32(std::uint32_t value);
    void AppendTag(const char (&tag)[5]);

    ScrambledWriter file_;
    std::size_t dataSize_ = 0;
    std::string header_;
    std::string errorText_;
};

} // namespace drovelsrc
