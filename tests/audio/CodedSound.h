#pragma once

#include "audio/EncType.h"

#include <cstdint>
#include <optional>
#include <string>

class TTwSection;

namespace twtest {

// What coded bytes hold, read from the bytes themselves: the rate their header gives and the
// samples they decode to.
struct TCodedSound {
    std::int32_t rate = 0;
    std::int64_t samples = 0;
    // Of an MP3's first audio frame, bit/s; 0 for the other formats.
    std::int32_t bitRate = 0;
};

// None when the bytes are not what the model writes.
std::optional<TCodedSound> ReadCodedSound(EncType model, const std::string& bytes);

// The coded bytes of an entry.
std::string CodedBytes(TTwSection& section);

// Where an encoded entry's coded data, play rate, sample count, duration and MP3 bit rate
// disagree with each other and with its sound, one second long; empty when they agree.
std::string Disagreement(TTwSection& section);

} // namespace twtest
