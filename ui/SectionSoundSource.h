#pragma once

#include "ui/IPlaySoundSource.h"

class TTwSectionTable;

// The play window's sounds from the project's sound file table: the decoded coded MP3 in MP3
// projects, else the source wave, copied so that the encoding thread may reload it meanwhile.
// An entry with a job queued or running, or a wave never loaded, has no samples to play.
class TSectionSoundSource : public IPlaySoundSource {
public:
    explicit TSectionSoundSource(const TTwSectionTable& table) : table_(table) {}

    bool FindSound(TTwStep& step, TPlaySound& sound) override;

private:
    const TTwSectionTable& table_;
};
