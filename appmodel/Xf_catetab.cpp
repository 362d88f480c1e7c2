/*
 * Builds a table of categories from a document's <category> elements, keyed by name, and then runs
 * each description-wide step over the table in key order. Load loads each category against the
 * child of the value tree that has the category's name, and adds that child if it is missing. It
 * keeps a category only if that category's own load logged nothing, but it copies every category's
 * log lines into the table's log. InitDefaults, CheckValues, SaveToROM and CollectVoiceRefs each
 * pass a category the child of a description node that has the category's name. One cursor is
 * shared by First and Next and by both confirm-table writers. Clear resets that cursor and the
 * current selection, because both point into the map.
 */
#include "appmodel/Xf_catetab.h"

#include "core/Simplescanner.h"
#include "core/Treestream.h"
#include "platform/TextCase.h"

namespace {

// Load appends the root id to this message when no category is found.
constexpr const char* kCategoryNotFound = "category not found : ";
constexpr int kDashLineLength = 67;

} // namespace

void TXf_CateTab::Clear()
{
    categoryElements_.clear();
    categories_.clear();
    log_.Clear();
    // The cursor and the selection would dangle after the map is emptied, so both are reset with
    // it.
    cursor_ = categories_.end();
    currentCate_ = nullptr;
}

bool TXf_CateTab::Load(const TXmlFile& document, std::string_view rootId)
{
    Clear();
    // When nothing is mapped, the error is logged, so this Load returns false even though no
    // category failed.
    if (document.MapNodes(rootId, "category", categoryElements_, "name") == 0) {
        lastError_ = kCategoryNotFound + std::string(rootId);
        log_.Add(lastError_);
    }
    for (const auto& [name, element] : categoryElements_) {
        TXf_Cate category;
        category.SetName(name);
        // valueTree_ is dereferenced with no check, so SetValueTree must come before Load.
        TTreeStream* valueNode = valueTree_->FindChild(name);
        // An existing value child is reused rather than replaced, so values already under that
        // name stay attached to the reloaded category.
        category.Load(document, element, valueNode != nullptr ? valueNode : &valueTree_->AddChild(name));
        log_.Append(category.Log());
        // A category with any logged problem is left out of the table, but its messages were
        // already appended above.
        if (category.Log().Count() == 0)
            categories_[name] = std::move(category);
    }
    return log_.Count() == 0;
}

TTreeStream& TXf_CateTab::CategoryNode(TTreeStream& descriptionNode, const TXf_Cate& category) const
{
    TTreeStream* node = descriptionNode.FindChild(category.Name());
    // The child is added the first time a category is visited, so each later step finds the same
    // node.
    return node != nullptr ? *node : descriptionNode.AddChild(category.Name());
}

void TXf_CateTab::InitDefaults(TTreeStream& descriptionNode)
{
    for (auto& [name, category] : categories_)
        category.InitDefaults(CategoryNode(descriptionNode, category));
}

void TXf_CateTab::CheckValues(TTreeStream& descriptionNode)
{
    for (auto& [name, category] : categories_)
        category.CheckValues(CategoryNode(descriptionNode, category));
}

void TXf_CateTab::SaveToROM(TTreeStream& descriptionNode, int pass, const TCatePackTarget& target)
{
    // Unlike CollectVoiceRefs, this does not clear log_ first, so messages from every pass build
    // up in it.
    for (auto& [name, category] : categories_) {
        category.SaveToROM(CategoryNode(descriptionNode, category), pass, target);
        log_.Append(category.Log());
    }
}

int TXf_CateTab::CollectVoiceRefs(TTreeStream& descriptionNode)
{
    // log_ and voiceRefs_ are both reset, so the returned count and the log describe only this
    // collection.
    log_.Clear();
    voiceRefs_.clear();
    for (auto& [name, category] : categories_) {
        category.CollectVoiceRefs(CategoryNode(descriptionNode, category), voiceRefs_);
        log_.Append(category.Log());
    }
    return static_cast<int>(voiceRefs_.size());
}

TXf_Cate* TXf_CateTab::AtCursor()
{
    return cursor_ == categories_.end() ? nullptr : &cursor_->second;
}

TXf_Cate* TXf_CateTab::First()
{
    cursor_ = categories_.begin();
    return AtCursor();
}

TXf_Cate* TXf_CateTab::Next()
{
    // Once the cursor reaches the end it stays there, so further Next calls keep returning null.
    if (cursor_ != categories_.end())
        ++cursor_;
    return AtCursor();
}

TXf_Cate* TXf_CateTab::FindCate(std::string_view name)
{
    // The scan is linear and ignores case. If two keys differ only in case, the one first in map
    // order is returned.
    for (auto& [key, category] : categories_) {
        if (platform::SameTextIgnoreCase(key, name))
            return &category;
    }
    return nullptr;
}

TXf_Cate* TXf_CateTab::SelectCate(std::string_view name)
{
    currentCate_ = FindCate(name);
    return currentCate_;
}

const TCateOptionItem* TXf_CateTab::FindOption(std::string_view path)
{
    std::string rest(path);
    // rest is what remains after CutHeadToken takes the leading token, and that remainder goes to
    // the category's own FindOption.
    const std::string categoryName = CutHeadToken(rest, "/");
    const TXf_Cate* category = FindCate(categoryName);
    return category == nullptr ? nullptr : category->FindOption(rest);
}

void TXf_CateTab::ConfirmTable_ToText(TTreeStream& descriptionNode, TLogFile& log)
{
    // The indent is reset so each category name starts at the margin, and its body is written one
    // level deeper between braces.
    log.SetIndent(0);
    // The walk moves the table's only cursor, so a First/Next walk the caller had in progress is
    // lost.
    for (TXf_Cate* category = First(); category != nullptr; category = Next()) {
        log.Add(category->Name());
        log.Add("{");
        log.SetIndent(log.Indent() + 1);
        category->ConfirmTable_ToText(descriptionNode, log);
        log.SetIndent(log.Indent() - 1);
        log.Add("}");
        log.Add(std::string(kDashLineLength, '-'));
    }
}

void TXf_CateTab::ConfirmTable_ToHtml(TTreeStream& descriptionNode, THtmlFile& html)
{
    for (TXf_Cate* category = First(); category != nullptr; category = Next())
        category->ConfirmTable_ToHtml(descriptionNode, html);
}
