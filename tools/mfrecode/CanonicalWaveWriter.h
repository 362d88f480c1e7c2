#pragma once

#include "platform/AtomicFile.h"

#include <cstdint>
#include <filesystem>
#include <span>

namespace mfrecode {

// Writes a plain 16-bit WAVE as its samples come: room for the header first, the header once
// the length is known. Until Commit nothing stands at the target.
class CanonicalWaveWriter {
public:
    CanonicalWaveWriter(const std::filesystem::path& target, long rate, int channels);

    // Counts every sample; writes them while the WAVE can still hold them.
    void Add(std::span<const std::int16_t> samples);
    // The sample bytes added so far.
    std::uint64_t DataBytes() const { return dataBytes_; }
    // Fills in the header and puts the file in place; false when any write failed or the
    // samples do not fit in a WAVE.
    bool Commit();

private:
    platform::AtomicFileWriter file_;
    long rate_;
    int channels_;
    std::uint64_t dataBytes_ = 0;
};

} // namespace mfrecode
