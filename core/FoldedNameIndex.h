#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The positions of a list's names, keyed by the name folded by letter case: one build per pass
// over the list in place of a search of the whole list for each name looked up.
class TFoldedNameIndex {
public:
    // The names of positions 0 to count - 1, as nameAt gives them.
    template <typename NameAt>
    static TFoldedNameIndex Of(int count, NameAt nameAt)
    {
        TFoldedNameIndex index;
        for (int i = 0; i < count; ++i)
            index.Add(nameAt(i), i);
        return index;
    }

    // Positions are added in ascending order.
    void Add(std::string_view name, int position);
    // The first position whose name equals the name ignoring case; -1 when none.
    int First(std::string_view name) const;
    // Every such position in ascending order; empty when none.
    const std::vector<int>& All(std::string_view name) const;

private:
    std::unordered_map<std::string, std::vector<int>> positions_;
};
