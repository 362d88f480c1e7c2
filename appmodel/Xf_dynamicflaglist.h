#pragma once

#include "appmodel/Xf_itemlist.h"

#include <map>
#include <string>

// One dynamic flag: a named condition over the project's option values.
struct TGuiDynamicFlag {
    std::string name;
    std::string value; // the expression
};

// The <dynamic_flags> items of a description.
class TXf_DynamicFlagList : public TXf_ItemList {
public:
    using Items = std::map<std::string, TGuiDynamicFlag>;

    ~TXf_DynamicFlagList() { Clear(); }

    void Clear();
    // Always true; a missing <dynamic_flags> leaves the list empty.
    bool Load(const TXmlFile& document, std::string_view rootId);
    void ParseFlags();

    const Items& GetItems() const { return items_; }

private:
    Items items_;
};
