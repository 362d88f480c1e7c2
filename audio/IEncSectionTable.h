#pragma once

class TTwSection;

// What the encoding thread asks of the sound file table before it starts a job.
class IEncSectionTable {
public:
    virtual ~IEncSectionTable() = default;

    // The section's index, -1 when it is no longer in the table. Called under the table lock.
    virtual int FindSection(const TTwSection* section) const = 0;
    // True during a batch edit, when no job may start. Read from any thread.
    virtual bool IsSuppressed() const = 0;
};
