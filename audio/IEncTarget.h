#pragma once

// What a job of the encoding thread runs: reloading the sound from its source, or encoding its
// current wave again. Each returns false when the job failed, with the reason in the sound's
// error text.
class IEncTarget {
public:
    virtual ~IEncTarget() = default;

    virtual bool Reload() = 0;
    virtual bool Encode() = 0;
};
