#pragma once

#include <cstdint>
#include <vector>

class TTwStep;

// The samples of one sound as the play window plays them: 16-bit mono at the sound's own rate.
struct TPlaySound {
    std::uint32_t SampleRate = 0;
    std::vector<std::int16_t> Samples;
};

// Where the play window finds the sound a play step names.
class IPlaySoundSource {
public:
    virtual ~IPlaySoundSource() = default;
    // False when the sound file table has no entry of the step's voice. A sound without
    // 16-bit data leaves the samples empty.
    virtual bool FindSound(TTwStep& step, TPlaySound& sound) = 0;
};
