/*
 * Packs bits most significant first into 16-bit words. Put collects bits in pending_ and writes
 * out each word as it fills up. Once capacity words are written, Put drops any further bits.
 */
#include "sbcenc/codec/FramePacker.h"

namespace n6sbc {

FramePacker::FramePacker(std::int16_t* words, int bitsPerFrame) : words_(words), capacity_(bitsPerFrame / 16) {}

void FramePacker::PutWord(std::uint16_t word)
{
    if (!Full())
        words_[written_++] = static_cast<std::int16_t>(word);
}

void FramePacker::Put(std::uint32_t bits, int count)
{
    while (count > 0 && !Full()) {
        // Takes only what fits in the current word. With 10 bits pending and 9 to put, the top 6
        // complete the word and the other 3 start the next one.
        const int take = count < 16 - pendingBits_ ? count : 16 - pendingBits_;
        const std::uint32_t part = (bits >> (count - take)) & ((1u << take) - 1u);
        pending_ = (pending_ << take) | part;
        pendingBits_ += take;
        count -= take;
        if (pendingBits_ == 16) {
            PutWord(static_cast<std::uint16_t>(pending_));
            pending_ = 0;
            pendingBits_ = 0;
        }
    }
}

void FramePacker::Finish()
{
    // Writes at least one word of 1 bits when nothing is pending and the frame is not yet full.
    while (!Full())
        Put(0xffffu, 16 - pendingBits_);
}

} // namespace n6sbc
