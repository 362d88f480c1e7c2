#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Writes "VDSK.V5" data containers as the program's reader accepts them. The pad and the
// trailer are ours to choose; the fields a reader checks can be set to make damaged variants.
class VdiskWriter {
public:
    // A writer whose pad is drawn from the seed, so the same seed gives the same container.
    explicit VdiskWriter(std::uint32_t seed = 0x5644534Bu);

    std::string Write(std::string_view payload) const;

    std::string Signature{"VDSK.V5", 8}; // the 8 bytes at offset 0
    std::uint32_t Version = 5;
    std::string Pad;                     // 1024 bytes
    std::string Trailer;
};
