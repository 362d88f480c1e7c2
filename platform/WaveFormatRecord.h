#pragma once

#include <array>
#include <cstdint>
#include <string>

// The first 40 bytes of a fmt chunk in the extensible layout, little-endian: the WAVE readers'
// stand-in for the system's extensible wave format structure.
struct TWaveFormatRecord {
    static constexpr int Size = 40;

    std::array<std::uint8_t, Size> bytes{};

    std::uint16_t FormatTag() const { return U16(0); }
    std::uint16_t Channels() const { return U16(2); }
    std::uint32_t SampleRate() const { return U32(4); }
    std::uint32_t ByteRate() const { return U32(8); }
    std::uint16_t BlockAlign() const { return U16(12); }
    std::uint16_t ValidBits() const { return U16(18); }
    // The first two bytes of the extensible record's sub-format GUID: its format tag.
    std::uint16_t SubFormatTag() const { return U16(24); }

    // Bits per sample worked out from the byte rate (the stored field is never read); 0 without
    // channels or rate.
    std::uint32_t BitsPerSample() const
    {
        const std::uint32_t divisor = static_cast<std::uint32_t>(Channels()) * SampleRate();
        return divisor == 0 ? 0 : ByteRate() * 8u / divisor;
    }
    // "PCM", "IEEE floating", "u-Law", "a-Law", "ADPCM" or the tag as "0x%04X".
    std::string FormatName() const;

    void SetSampleRate(std::uint32_t rate) { Put(4, rate, 4); }
    void SetBlockAlign(std::uint16_t align) { Put(12, align, 2); }

private:
    std::uint16_t U16(int at) const { return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8)); }
    std::uint32_t U32(int at) const { return U16(at) | (static_cast<std::uint32_t>(U16(at + 2)) << 16); }
    void Put(int at, std::uint32_t value, int count)
    {
        for (int i = 0; i < count; ++i)
            bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
};
