#pragma once

#include <cstdint>

namespace n6sbc {

// Packs codes into 16-bit words, most significant bit first, up to a fixed number of bits;
// Finish fills what is left with 1 bits. Bits beyond the frame are dropped.
class FramePacker {
public:
    FramePacker(std::int16_t* words, int bitsPerFrame);

    void Put(std::uint32_t bits, int count);
    void Finish();
    bool Full() const { return written_ >= capacity_; }

private:
    void PutWord(std::uint16_t word);

    std::int16_t* words_;
    int capacity_;
    int written_ = 0;
    std::uint32_t pending_ = 0;
    int pendingBits_ = 0;
};

} // namespace n6sbc
