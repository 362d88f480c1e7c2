/*
 * Checks a WAVE file's header bytes on disk, without loading the samples, against the one layout
 * the later stages read as it is. It reads at most 46 bytes and tests the fixed RIFF and WAVE
 * offsets. It then checks the fmt chunk's size, format tag, channel count and bit depth, and the
 * "data" id that must follow at once.
 */
#include "audio/CanonicalPcm16File.h"

#include <cstdint>
#include <fstream>
#include <string>

namespace {

// Little-endian unsigned read of size bytes: {0x10, 0x00, 0x00, 0x00} at 16 gives 16.
std::uint32_t Le(const std::string& bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

} // namespace

bool IsCanonicalPcm16MonoFile(std::string_view path)
{
    std::ifstream in{std::string(path), std::ios::binary};
    // 46 bytes reach past the "data" id even after an 18-byte fmt chunk (20 + 18 + 4 = 42).
    std::string head(46, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    // Fewer than 44 bytes fails here, which also keeps the fixed reads up to offset 35 inside
    // head.
    if (head.size() < 44 || head.compare(0, 4, "RIFF") != 0 || head.compare(8, 8, "WAVEfmt ") != 0)
        return false;
    const std::uint32_t fmtSize = Le(head, 16, 4);
    if (fmtSize != 16 && fmtSize != 18)
        return false;
    // 36 for a 16-byte fmt chunk, 38 for an 18-byte one.
    const std::size_t dataAt = 20 + fmtSize;
    // Offsets 20, 22 and 34 hold the format tag, channel count and bits per sample; the size test
    // comes before the compare so a short head never compares past its end.
    return Le(head, 20, 2) == 1 && Le(head, 22, 2) == 1 && Le(head, 34, 2) == 16 && head.size() >= dataAt + 4
        && head.compare(dataAt, 4, "data") == 0;
}
