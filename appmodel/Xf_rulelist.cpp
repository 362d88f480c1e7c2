/*
 * Maps the rule items below the root's CheckRules element and hands out their keys, case-folded,
 * in the map's key order.
 */
#include "appmodel/Xf_rulelist.h"

#include "platform/TextCase.h"

bool TXf_RuleList::Load(const TXmlFile& document, std::string_view rootId)
{
    MapItems(document, rootId, "CheckRules", "rule");
    return true;
}

void TXf_RuleList::GetRuleNames(std::vector<std::string>& names) const
{
    names.clear();
    for (const auto& [name, node] : ItemNodes())
        names.push_back(platform::FoldCase(name));
}
