#pragma once

#include "resampler/MediaStatus.h"

#include <string>

namespace drovelsrc {

// The job's failure count and its "Result" text: one entry per failure, site and status,
// for the first 19 failures; every failure counts.
class FailureLog {
public:
    static constexpr int kMaxEntries = 19;

    // "L<site>_E<status as 8 lower-case hex digits> "
    void Record(int site, MediaStatus status);
    // "L<site> ", for a missing job value.
    void RecordMissing(int site);
    // Replaces the whole text; uncounted or counted as one more failure.
    void Replace(std::string text);
    void ReplaceCounted(std::string text);

    int Count() const { return count_; }
    const std::string& Text() const { return text_; }

private:
    void Add(const std::string& entry);

    int count_ = 0;
    std::string text_;
};

} // namespace drovelsrc
