/*
 * Builds the failure text entry by entry, capping the text while the count keeps growing.
 */
#include "resampler/FailureLog.h"

#include <cstdio>

namespace drovelsrc {

void FailureLog::Record(int site, MediaStatus status)
{
    char entry[32];
    std::snprintf(entry, sizeof entry, "L%d_E%08x ", site, static_cast<unsigned>(status));
    Add(entry);
}

void FailureLog::RecordMissing(int site)
{
    Add("L" + std::to_string(site) + " ");
}

void FailureLog::Add(const std::string& entry)
{
    // From the twentieth failure on only the count moves, so Count() can exceed the number of
    // entries shown.
    if (count_ < kMaxEntries)
        text_ += entry;
    ++count_;
}

void FailureLog::Replace(std::string text)
{
    text_ = std::move(text);
}

void FailureLog::ReplaceCounted(std::string text)
{
    text_ = std::move(text);
    ++count_;
}

} // namespace drovelsrc
