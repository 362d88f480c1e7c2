/*
 * Builds MPEG audio test input: a header packed from the Mp3Header fields and written big-endian,
 * frames made by padding that header with zeros, and an ID3v2 tag header followed by a zero body.
 */
#include "tests/support/Mp3Bytes.h"

namespace twtest {

std::string Mp3HeaderBytes(const Mp3Header& h)
{
    // No field is masked, so each value must fit its bits; the defaults give the word 0xFFFB9040,
    // written as the bytes FF FB 90 40.
    const std::uint32_t word = (0x7FFu << 21) | (static_cast<std::uint32_t>(h.version) << 19) |
                               (static_cast<std::uint32_t>(h.layer) << 17) | (1u << 16) |
                               (static_cast<std::uint32_t>(h.bitRateIndex) << 12) |
                               (static_cast<std::uint32_t>(h.rateIndex) << 10) | ((h.padding ? 1u : 0u) << 9) |
                               (static_cast<std::uint32_t>(h.channelMode) << 6);
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((word >> shift) & 0xff));
    return out;
}

std::string Mp3Frames(const Mp3Header& header, int frameBytes, int count)
{
    std::string frame = Mp3HeaderBytes(header);
    frame.resize(static_cast<std::size_t>(frameBytes), '\0');
    std::string out;
    for (int i = 0; i < count; ++i)
        out += frame;
    return out;
}

std::string Id3v2Tag(std::uint32_t size)
{
    std::string out = "ID3";
    out += std::string("\x04\x00\x00", 3);
    // Seven bits per byte, highest group first, so a size of 300 gives the bytes 00 00 02 2C.
    for (int shift = 21; shift >= 0; shift -= 7)
        out.push_back(static_cast<char>((size >> shift) & 0x7F));
    return out + std::string(size, '\0');
}

} // namespace twtest
