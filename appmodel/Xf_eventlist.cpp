/*
 * Maps the <patch> children of ProjectLoaded/PatchList through the item-list base and keeps each
 * patch's name and statement text in mapped order. RunPatches passes each patch's statements and
 * the option values to the caller's runner.
 */
#include "appmodel/Xf_eventlist.h"

#include "appmodel/Xf_utils.h"

void TXf_EventList::Clear()
{
    ClearNodes();
    items_.clear();
}

bool TXf_EventList::Load(const TXmlFile& document, std::string_view rootId)
{
    items_.clear();
    MapItems(document, rootId, "ProjectLoaded/PatchList", "patch");
    ParsePatches();
    return true;
}

void TXf_EventList::ParsePatches()
{
    items_.clear();
    for (const auto& [key, node] : ItemNodes()) {
        const TXmlTextMap properties = Properties(node);
        items_.push_back({PropertyText(properties, "name"), PropertyText(properties, "action_list")});
    }
}

void TXf_EventList::RunPatches(TTreeStream& optionValues, const PatchRunner& run) const
{
    for (const TPatchItem& patch : items_)
        run(patch.action_list, optionValues);
}
