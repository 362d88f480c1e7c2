#include "tools/datapack/VdiskWriter.h"

#include <stdexcept>

namespace {

constexpr size_t HeaderSize = 1052;
constexpr size_t PadSize = 1024;

void PutWord(std::string& bytes, size_t offset, std::uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t ByteSum(std::string_view bytes)
{
    std::uint32_t sum = 0;
    for (const char c : bytes)
        sum += static_cast<unsigned char>(c);
    return sum;
}

} // namespace

VdiskWriter::VdiskWriter(std::uint32_t seed) : Pad(PadSize, '\0')
{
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
    if (Signature.size() != 8 || Pad.size() != PadSize)
        throw std::invalid_argument("VdiskWriter: the signature takes 8 bytes and the pad 1024");
    std::string bytes(HeaderSize, '\0');
    bytes.replace(0, 8, Signature);
    bytes.replace(12, PadSize, Pad);
    std::string stored(payload);
    for (size_t i = 0; i < stored.size(); ++i)
        stored[i] ^= Pad[i % PadSize];
    const std::uint32_t mask = ByteSum(stored);
    PutWord(bytes, 8, static_cast<std::uint32_t>(stored.size()) ^ mask);
    PutWord(bytes, 1036, mask);
    PutWord(bytes, 1040, Version ^ mask);
    PutWord(bytes, 1044, static_cast<std::uint32_t>(Trailer.size()) ^ mask);
    bytes += stored;
    bytes += Trailer;
    PutWord(bytes, 1048, ByteSum(bytes));
    return bytes;
}
