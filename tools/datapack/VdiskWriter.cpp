/*
 * Builds a VDSK container in memory. The constructor cuts or zero-fills the signature to end at
 * the length field and fills the pad from a seeded xorshift. Write then lays out the header and
 * the pad, and scrambles the payload with the repeating pad. It masks the header words with the
 * byte sum of the scrambled payload, appends the trailer and stores a sum of the whole file last.
 */
#include "tools/datapack/VdiskWriter.h"

#include <stdexcept>

namespace {

using R = TEncryptor_VDisk;

void PutWord(std::string& bytes, size_t offset, std::uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

VdiskWriter::VdiskWriter(std::uint32_t seed) : Signature(R::Signature), Pad(R::PadSize, '\0')
{
    Signature.resize(R::LengthOffset, '\0');
    // Seed 0 becomes 1 because a zero xorshift state never leaves zero.
    std::uint32_t state = seed != 0 ? seed : 1;
    for (char& c : Pad) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        c = static_cast<char>(state >> 24);
    }
}

std::string VdiskWriter::Write(std::string_view payload) const
{
    if (Signature.size() != R::LengthOffset || Pad.size() != R::PadSize)
        throw std::invalid_argument("VdiskWriter: the signature takes 8 bytes and the pad 1024");
    std::string bytes(R::HeaderSize, '\0');
    bytes.replace(0, R::LengthOffset, Signature);
    bytes.replace(R::PadOffset, R::PadSize, Pad);
    std::string stored(payload);
    for (size_t i = 0; i < stored.size(); ++i)
        stored[i] ^= Pad[i % R::PadSize];
    const std::uint32_t mask = R::ByteSum(stored);
    PutWord(bytes, R::LengthOffset, static_cast<std::uint32_t>(stored.size()) ^ mask);
    PutWord(bytes, R::MaskOffset, mask);
    PutWord(bytes, R::VersionOffset, Version ^ mask);
    PutWord(bytes, R::TrailerOffset, static_cast<std::uint32_t>(Trailer.size()) ^ mask);
    bytes += stored;
    bytes += Trailer;
    // Taken last, over header, payload and trailer alike.
    PutWord(bytes, R::FileSumOffset, R::ByteSum(bytes));
    return bytes;
}
