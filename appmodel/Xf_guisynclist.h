#pragma once

#include "appmodel/Xf_itemlist.h"

#include <string>
#include <vector>

// One GUI synchronisation item: an option path tied to a project setting through an event.
struct TGuiSyncItem {
    std::string option; // "category/option"
    std::string action; // event name, e.g. "changed.PrimaryDecoder"
};

// The <GuiSync> items, in the order of their names.
class TXf_GuiSyncList : public TXf_ItemList {
public:
    ~TXf_GuiSyncList() { Clear(); }

    void Clear();
    // Always true; a missing <GuiSync> leaves the list empty.
    bool Load(const TXmlFile& document, std::string_view rootId);
    void ParseItems();

    const std::vector<TGuiSyncItem>& GetItems() const { return items_; }

private:
    std::vector<TGuiSyncItem> items_;
};
