/*
 * Bounds-checked and name-based lookups over the entries that a derived table exposes through
 * SectionCount and SectionAt.
 */
#include "core/ITwSectionTable.h"

#include "platform/TextCase.h"

namespace {

std::string_view WithoutFolder(std::string_view path)
{
    const size_t slash = path.find_last_of("/\\");
    // Cuts after the last slash or backslash, so "a/b\\c.wav" gives "c.wav" and a bare name comes
    // back whole.
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

ITwSection* ITwSectionTable::GetSection(int index) const
{
    if (index < 0 || index >= SectionCount())
        return nullptr;
    return SectionAt(index);
}

int ITwSectionTable::IndexOfFileName(std::string_view name) const
{
    for (int i = 0; i < SectionCount(); ++i) {
        // Kept in a local string because WithoutFolder returns a view into it, and that view must
        // stay valid for the comparison.
        const std::string fileName = SectionAt(i)->GetFileName();
        if (platform::SameTextIgnoreCase(WithoutFolder(fileName), name))
            return i;
    }
    return -1;
}

TFoldedNameIndex ITwSectionTable::FileNameIndex() const
{
    return TFoldedNameIndex::Of(SectionCount(), [this](int i) { return std::string(WithoutFolder(SectionAt(i)->GetFileName())); });
}
