#pragma once

#include "core/Vdisk_encryptor.h"

#include <cstdint>
#include <string>
#include <string_view>

// Writes "VDSK.V5" data containers in the layout TEncryptor_VDisk reads. The pad and the
// trailer are ours to choose; the fields a reader checks can be set to make damaged variants.
class VdiskWriter {
public:
    // A writer whose pad is drawn from the seed, so the same seed gives the same container.
    explicit VdiskWriter(std::uint32_t seed = 0x5644534Bu);

    std::string Write(std::string_view payload) const;

    std::string Signature; // the bytes before the length field: the signature and a zero byte
    std::uint32_t Version = TEncryptor_VDisk::FormatVersion;
    std::string Pad; // TEncryptor_VDisk::PadSize bytes
    std::string Trailer;
};
