/*
 * Maps the <flag> children of <dynamic_flags> under the root through the item-list base, then
 * stores each flag's name and expression text under the flag's key.
 */
#include "appmodel/Xf_dynamicflaglist.h"

#include "appmodel/Xf_utils.h"

void TXf_DynamicFlagList::Clear()
{
    ClearNodes();
    items_.clear();
}

bool TXf_DynamicFlagList::Load(const TXmlFile& document, std::string_view rootId)
{
    items_.clear();
    MapItems(document, rootId, "dynamic_flags", "flag");
    ParseFlags();
    return true;
}

void TXf_DynamicFlagList::ParseFlags()
{
    items_.clear();
    for (const auto& [key, node] : ItemNodes()) {
        const TXmlTextMap properties = Properties(node);
        items_[key] = {PropertyText(properties, "name"), PropertyText(properties, "value")};
    }
}
