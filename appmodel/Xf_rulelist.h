#pragma once

#include "appmodel/Xf_itemlist.h"

#include <string>
#include <vector>

// The names of the checks listed in <CheckRules>, run by the project's rule checker before a build.
class TXf_RuleList : public TXf_ItemList {
public:
    ~TXf_RuleList() { Clear(); }

    void Clear() { ClearNodes(); }
    // Always true; a missing <CheckRules> leaves the list empty.
    bool Load(const TXmlFile& document, std::string_view rootId);
    // The rule names lower-cased, in the order of the names as written.
    void GetRuleNames(std::vector<std::string>& names) const;
};
