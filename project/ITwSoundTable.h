#pragma once

#include "core/ITwSectionTable.h"

#include <cstdint>

// What the project and its sentences need of the project's sound file table, beyond what the
// option model reads: the entries' encoder types, emptying and the default encoder.
class ITwSoundTable : public ITwSectionTable {
public:
    // The encoder type (0 AD4, 2 PCM16, 3 SBC, 4 MP3, -1 none) of the entry at 0 <= index < SectionCount().
    virtual std::int32_t EncTypeAt(int index) const = 0;
    virtual void Clear() = 0;
    virtual std::int32_t GetDefaultEncoder() const = 0;
    virtual void SetDefaultEncoder(std::int32_t encType) = 0;
};
