/*
 * Keeps each name's positions under its case-folded form, so names that differ only in letter case
 * share one list of positions.
 */
#include "core/FoldedNameIndex.h"

#include "platform/TextCase.h"

void TFoldedNameIndex::Add(std::string_view name, int position)
{
    positions_[platform::FoldCase(name)].push_back(position);
}

int TFoldedNameIndex::First(std::string_view name) const
{
    const std::vector<int>& all = All(name);
    return all.empty() ? -1 : all.front();
}

const std::vector<int>& TFoldedNameIndex::All(std::string_view name) const
{
    // A static empty vector lets All return a reference for an unknown name without inserting
    // anything into the map.
    static const std::vector<int> none;
    const auto found = positions_.find(platform::FoldCase(name));
    return found == positions_.end() ? none : found->second;
}
