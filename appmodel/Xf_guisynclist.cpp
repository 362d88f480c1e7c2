#include "Xf_guisynclist.h"

void TXf_GuiSyncList::Clear()
{
    ClearNodes();
    items_.clear();
}

bool TXf_GuiSyncList::Load(const TXmlFile& document, std::string_view rootId)
{
    items_.clear();
    MapItems(document, rootId, "GuiSync", "item");
    ParseItems();
    return true;
}

void TXf_GuiSyncList::ParseItems()
{
    items_.clear();
    for (const auto& [key, node] : ItemNodes()) {
        const TXmlTextMap properties = Properties(node);
        items_.push_back({Property(properties, "option"), Property(properties, "action")});
    }
}
