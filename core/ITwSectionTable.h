#pragma once

#include "core/FoldedNameIndex.h"
#include "core/ITwSection.h"

#include <string_view>

// What the option model reads of the project's ordered table of sound file entries.
class ITwSectionTable {
public:
    virtual ~ITwSectionTable() = default;

    virtual int SectionCount() const = 0;

    // The entry at the index; none when the index is outside the table.
    ITwSection* GetSection(int index) const;
    // The first entry whose file name without its folder equals the name ignoring case; -1 when none.
    int IndexOfFileName(std::string_view name) const;
    // The same lookup for the many names of one pass; it does not follow later changes of the table.
    TFoldedNameIndex FileNameIndex() const;

protected:
    // The entry at 0 <= index < SectionCount().
    virtual ITwSection* SectionAt(int index) const = 0;
};
