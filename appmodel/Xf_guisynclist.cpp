/*
 * Load maps the item elements below the root's GuiSync element by name, then ParseItems turns each
 * one into an option and action pair in key order, with empty texts where a child is absent.
 */
#include "appmodel/Xf_guisynclist.h"

#include "appmodel/Xf_utils.h"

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
    // Emptied again so that calling ParseItems on its own after a new MapItems never keeps pairs
    // from the earlier mapping.
    items_.clear();
    for (const auto& [key, node] : ItemNodes()) {
        const TXmlTextMap properties = Properties(node);
        items_.push_back({PropertyText(properties, "option"), PropertyText(properties, "action")});
    }
}
