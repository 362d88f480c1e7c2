#pragma once

#include "appmodel/Xf_itemlist.h"

#include <functional>
#include <string>
#include <vector>

class TTreeStream;

// One load-time patch: statements run on the project's option values after a project load.
struct TPatchItem {
    std::string name;
    std::string action_list;
};

// The patches of <ProjectLoaded>/<PatchList>, in the order of their names.
class TXf_EventList : public TXf_ItemList {
public:
    // Runs one patch's statements on the option values (the statement interpreter's patch run).
    using PatchRunner = std::function<void(const std::string& actionList, TTreeStream& optionValues)>;

    ~TXf_EventList() { Clear(); }

    void Clear();
    // Always true; a missing patch list leaves the list empty.
    bool Load(const TXmlFile& document, std::string_view rootId);
    void ParsePatches();
    // Every patch, in list order.
    void RunPatches(TTreeStream& optionValues, const PatchRunner& run) const;

    const std::vector<TPatchItem>& GetItems() const { return items_; }

private:
    std::vector<TPatchItem> items_;
};
