#pragma once

#include <string>

class TTwSection;

// A play step of a sentence, as the sound file table marks usage: the voice it names and its
// link to the section that plays it.
class ISectionStep {
public:
    virtual ~ISectionStep() = default;

    virtual std::string GetVoiceName() const = 0;
    // The section its voice names and that section's index in the table; none and -1 clear the link.
    virtual void SetSection(TTwSection* section, int index) = 0;
};
