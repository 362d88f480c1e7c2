#pragma once

#include "appmodel/Xf_cate.h"

#include <map>
#include <string>
#include <vector>

// The <category> elements of one description, one TXf_Cate per name, walked in the code-unit
// order of the names; lookups by name ignore letter case.
class TXf_CateTab {
public:
    using Categories = std::map<std::string, TXf_Cate>;

    ~TXf_CateTab() { Clear(); }

    // The description's own value tree, set before each load; not owned.
    void SetValueTree(TTreeStream* tree) { valueTree_ = tree; }
    // Empties the maps and the log, and ends the walk and the selection that pointed into them.
    void Clear();
    // True when no problem was logged; exceptions of a category's load pass through.
    bool Load(const TXmlFile& document, std::string_view rootId);

    void InitDefaults(TTreeStream& descriptionNode);
    void CheckValues(TTreeStream& descriptionNode);
    void SaveToROM(TTreeStream& descriptionNode, int pass, const TCatePackTarget& target);
    int CollectVoiceRefs(TTreeStream& descriptionNode);

    // One cursor per table.
    TXf_Cate* First();
    TXf_Cate* Next();
    TXf_Cate* SelectCate(std::string_view name);
    TXf_Cate* FindCate(std::string_view name);
    // "category/option"; the category part is trimmed.
    const TCateOptionItem* FindOption(std::string_view path);

    void ConfirmTable_ToText(TTreeStream& descriptionNode, TLogFile& log);
    void ConfirmTable_ToHtml(TTreeStream& descriptionNode, THtmlFile& html);

    const TLogFile& Log() const { return log_; }
    const std::string& LastError() const { return lastError_; }
    const Categories& GetCategories() const { return categories_; }
    TXf_Cate* CurrentCate() const { return currentCate_; }
    std::vector<TVoiceOptionRef>& VoiceRefs() { return voiceRefs_; }

private:
    TTreeStream& CategoryNode(TTreeStream& descriptionNode, const TXf_Cate& category) const;
    TXf_Cate* AtCursor();

    TLogFile log_;
    std::string lastError_;
    TXmlNodeMap categoryElements_;
    Categories categories_;
    Categories::iterator cursor_ = categories_.end();
    TTreeStream* valueTree_ = nullptr;
    TXf_Cate* currentCate_ = nullptr;
    std::vector<TVoiceOptionRef> voiceRefs_;
};
