#pragma once

#include <array>
#include <cstdint>
#include <string>

class TLargeFile;

// The N2 image transform: turns the composed N2KW8Re image (2048-byte lead block, module,
// header, tables, sentences, voices) into the file the flash writer takes. The output is as
// long as the image, with a 12-byte header and a filled lead block in front, the code area
// from byte 2048 on scrambled, and the sixteen mode bits stamped into it.
class TLib_8Re {
public:
    // The scrambler's constants, all here.
    // Mode: bit 0 clear turns the bit permutations on; bits 1 to 7 are the key k, whose
    // complement (NOT k as a byte) is XORed into every code byte.
    static constexpr std::uint16_t Mode = 0x3C5A;
    // Bit i of a code byte moves to bit BitOrder[i]: one order for even offsets, one for odd.
    using BitOrder = std::array<std::uint8_t, 8>;
    static constexpr BitOrder EvenBitOrder{2, 5, 0, 7, 4, 1, 6, 3};
    static constexpr BitOrder OddBitOrder{6, 3, 4, 1, 0, 7, 2, 5};
    // Added to the even bytes of the lead fill.
    static constexpr std::uint8_t LeadFillOffset = 0x5B;
    // Bit 0 of the byte at ModeStamps[j] carries bit j of the mode.
    static constexpr std::array<std::uint16_t, 16> ModeStamps{16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};

    static constexpr std::int64_t LeadSize = 2048;

    // 0 when the file was produced; 8 when the transform failed (LastError says why), in which
    // case no file is written.
    int Transform(TLargeFile& in, const std::string& path);
    // The whole image is in use: it ends where the image builder's last byte went, trailing
    // 0xFF bytes of the last sound included, so every byte from 2048 on is code and nothing is
    // added after it. Bytes 2016 to 2045 of the image become 0xFF and bit 7 of byte 2046 is
    // cleared. Raises tw::Error when the image is no longer than its lead block or the file
    // cannot be saved.
    void TransformImage(TLargeFile& in, const std::string& path, std::uint16_t mode);

    const std::string& LastError() const { return lastError_; }

private:
    std::string lastError_;
};
