#pragma once

#include "appmodel/Xf_itemlist.h"

#include <cstdint>
#include <map>
#include <string>

// One configuration item: a named constant of the chip program.
struct TXf_CfgItem {
    std::string name;
    std::string value;
};

// The <config> items of a description.
class TXf_ConfigList : public TXf_ItemList {
public:
    using Items = std::map<std::string, TXf_CfgItem>;

    ~TXf_ConfigList() { Clear(); }

    void Clear();
    // Always true; a missing <config> leaves the list empty.
    bool Load(const TXmlFile& document, std::string_view rootId);
    void ParseItems();
    // The default for an absent item, -1 for a value that is no number.
    std::int32_t GetInt(const std::string& name, std::int32_t defaultValue) const;

    const Items& GetItems() const { return items_; }

private:
    Items items_;
};
