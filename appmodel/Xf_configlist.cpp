/*
 * Maps the <item> children of <config> under the root through the item-list base, then copies each
 * item's name and value into a map under the item's key. GetInt reads a value by that key as a
 * number.
 */
#include "appmodel/Xf_configlist.h"

#include "appmodel/Xf_utils.h"

void TXf_ConfigList::Clear()
{
    ClearNodes();
    items_.clear();
}

bool TXf_ConfigList::Load(const TXmlFile& document, std::string_view rootId)
{
    // ParseItems clears the map again, so it can also be run on its own after the nodes are
    // mapped.
    items_.clear();
    MapItems(document, rootId, "config", "item");
    ParseItems();
    return true;
}

void TXf_ConfigList::ParseItems()
{
    items_.clear();
    for (const auto& [key, node] : ItemNodes()) {
        const TXmlTextMap properties = Properties(node);
        items_[key] = {PropertyText(properties, "name"), PropertyText(properties, "value")};
    }
}

std::int32_t TXf_ConfigList::GetInt(const std::string& name, std::int32_t defaultValue) const
{
    const auto found = items_.find(name);
    if (found == items_.end())
        return defaultValue;
    return ParseDescNumber(found->second.value);
}
