#pragma once

#include "core/FoldedNameIndex.h"

#include <cstdint>
#include <string_view>

// The first entry of the sound file table by path and by file name, ignoring case, for the table
// in the state its stamp names. Whoever asks checks the stamp first: an answer for another state
// is wrong, not just old.
class TSectionLookup {
public:
    // The table's list changes, the sources set in any table and the entry count.
    struct TStamp {
        std::uint64_t listChanges = 0;
        std::uint64_t sourceChanges = 0;
        int count = -1;
        bool operator==(const TStamp&) const = default;
    };

    bool Fits(const TStamp& now) const { return stamp_ == now; }

    // Every entry taken anew; pathAt and nameAt give those of positions 0 to now.count - 1.
    template <typename PathAt, typename NameAt>
    void Take(const TStamp& now, PathAt pathAt, NameAt nameAt)
    {
        paths_ = TFoldedNameIndex::Of(now.count, pathAt);
        names_ = TFoldedNameIndex::Of(now.count, nameAt);
        stamp_ = now;
    }

    // The entry appended to the table it fitted, which is now in the state now.
    void Append(std::string_view path, std::string_view name, const TStamp& now)
    {
        paths_.Add(path, stamp_.count);
        names_.Add(name, stamp_.count);
        stamp_ = now;
    }

    int FirstPath(std::string_view path) const { return paths_.First(path); }
    int FirstName(std::string_view name) const { return names_.First(name); }

private:
    TFoldedNameIndex paths_;
    TFoldedNameIndex names_;
    TStamp stamp_;
};
