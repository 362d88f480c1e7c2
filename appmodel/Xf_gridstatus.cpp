// What a grid cell shows: column status, show and lock words, and the dynamic option captions.

#include "appmodel/Xf_grid.h"

#include "appmodel/detail/Xf_grid_messages.h"
#include "appmodel/detail/Xf_gridtext.h"
#include "core/Global.h"
#include "core/Treestream.h"
#include "expr/Dbgflags.h"
#include "platform/Error.h"
#include "platform/TextCase.h"
#include "platform/Utf8.h"

using gridtext::Trimmed;
using namespace gridmsg;

namespace {

// Utf8WithoutLast receives this count, so StripControlSuffix drops the last five characters of a
// name.
constexpr std::size_t kControlSuffixLength = 5;

// Placeholder caption returned when a dynamic caption fails. The number names the failing step: 0
// no (, 1 no ), 2 no dot, 3 unknown category, 4 option missing or negative.
std::string Marker(int number)
{
    return "$text_list(e" + std::to_string(number) + ")";
}

// The condition text a show or lock word stands for: the named condition of that name, empty when none.
std::string NamedConditionOf(const TGridOptionItem& option, const std::string& word)
{
    const auto found = option.NamedConditions.find(platform::FoldCase(Trimmed(word)));
    return found == option.NamedConditions.end() ? std::string() : found->second;
}

} // namespace

std::string StripControlSuffix(std::string_view name)
{
    return std::string(platform::Utf8WithoutLast(name, kControlSuffixLength));
}

TTreeStream& TXf_Grid::OptionValues(const TGridOptionItem& option)
{
    // Option values live under the value root at <grid>/<option>, for example main/speed. The node
    // is created when missing.
    return ValueTreeRoot->FindOrCreate(Name + "/" + option.Name);
}

TBitItem* TXf_Grid::FindColumnForStatus(TGridOptionItem& option, std::int32_t columnIndex)
{
    // FindColumn returns a const pointer, but IsColumnLocked writes LockFlag, so the status
    // methods need a mutable column.
    return const_cast<TBitItem*>(option.FindColumn(columnIndex));
}

// Returns the lock state and sets exists and ticked. For a flag option, ticked is written without
// a show check and the column is never locked. A flags option evaluates its lock before the State
// and show checks, so a hidden column still reports it. A 2dim option is never locked here, and
// other types throw.
bool TXf_Grid::FlagCol_GetStatus(TGridOptionItem& option, std::int32_t columnIndex, bool& exists, bool& ticked)
{
    TBitItem* column = FindColumnForStatus(option, columnIndex);
    exists = column != nullptr;
    bool locked = false;
    if (!column)
        return locked;
    if (option.Type == "flag") {
        ticked = OptionValues(option).GetInt(column->Name, column->Default) == column->State;
        return locked;
    }
    if (option.Type != "flags" && option.Type != "2dim")
        throw tw::Error(kFlagStatusHead + option.Type + kStatusNotReadyTail);
    if (option.Type == "flags")
        locked = IsColumnLocked(option, *column);
    if (column->State < 0 || !IsColumnShown(option, *column)) {
        exists = false;
        return locked;
    }
    ticked = OptionValues(option).GetInt(column->Name, column->Default) == column->State;
    return locked;
}

// Returns the lock state and fills exists, color and statusText. A list bind shows the list item
// whose value equals the stored one; when there is none, the text says not available, details go
// to ScratchText and color is untouched. A range bind shows the number and is unlocked. An unbound
// column does not exist, and other binds throw.
bool TXf_Grid::DimCol_GetStatus(TGridOptionItem& option, std::int32_t columnIndex, bool& exists, std::uint32_t& color,
                                std::string& statusText)
{
    statusText.clear();
    if (option.Type != "2dim")
        throw tw::Error(kDimStatusHead + option.Type + kStatusNotReadyTail);
    TBitItem* column = FindColumnForStatus(option, columnIndex);
    exists = column != nullptr;
    if (!column)
        return false;
    if (!column->ShowFlag && !IsColumnShown(option, *column)) {
        exists = false;
        return false;
    }
    const std::int32_t value = OptionValues(option).GetInt(column->Name, column->Default);
    if (column->BindType == "list") {
        const auto list = option.Lists.find(column->BindName);
        const T2DimListItem* item = list == option.Lists.end() ? nullptr : list->second.FindItemByValue(value);
        if (item) {
            statusText = item->DisplayText;
            color = item->Color;
        } else {
            statusText = kNotAvailable;
            ScratchText = kNotAvailable + Name + "/" + option.Name + kNotAvailableColumn + column->Name + kNotAvailableBind +
                          column->BindName + kNotAvailableItem + std::to_string(value) + kNotAvailableTail;
        }
        return IsColumnLocked(option, *column);
    }
    if (column->BindType == "range") {
        statusText = std::to_string(value);
        return false;
    }
    if (column->BindType.empty()) {
        exists = false;
        return false;
    }
    throw tw::Error(kDimStatusHead + option.Type + kStatusBindHead + column->BindType + kStatusNotReadyTail);
}

// Returns whether this column is the chosen one in its group. The index stored at
// <BindName>.index, read as 0 when missing, must equal GroupIndex, so with mode.index 2 only the
// column with GroupIndex 2 reads on.
bool TXf_Grid::DimCol_CmpIdxOfRadioGroup(TGridOptionItem& option, std::int32_t columnIndex, bool& exists, std::string& statusText)
{
    statusText.clear();
    if (option.Type != "radio_group")
        throw tw::Error(kRadioStatusHead + option.Type + kStatusNotReadyTail);
    exists = false;
    const TBitItem* column = option.FindColumn(columnIndex);
    if (!column)
        return false;
    if (!column->ShowFlag && !IsColumnShown(option, *column))
        return false;
    exists = true;
    const bool chosen = OptionValues(option).GetInt(column->BindName + ".index", 0) == column->GroupIndex;
    statusText = chosen ? "on" : "off";
    return chosen;
}

// Checks literal words case-sensitively: empty, false and hide hide; true and show show. Next, the
// named condition's text is checked the same way, and only then is it evaluated. An unknown word
// yields empty text and therefore hides the column.
bool TXf_Grid::IsColumnShown(const TGridOptionItem& option, const TBitItem& column)
{
    const auto literal = [](const std::string& text, bool& shown) {
        if (text.empty() || text == "false" || text == "hide") {
            shown = false;
            return true;
        }
        if (text == "true" || text == "show") {
            shown = true;
            return true;
        }
        return false;
    };
    bool shown = false;
    if (literal(column.ShowText, shown))
        return shown;
    const std::string condition = NamedConditionOf(option, column.ShowText);
    if (literal(condition, shown))
        return shown;
    TDynaExpr expr;
    expr.SetSymbolTree(ValueTreeRoot);
    return expr.EvalCondition(option, column, condition);
}

// Unlike IsColumnShown, a non-empty condition text is evaluated with no literal check, and the
// result is also cached in LockFlag.
bool TXf_Grid::IsColumnLocked(const TGridOptionItem& option, TBitItem& column)
{
    if (column.LockText.empty() || column.LockText == "false") {
        column.LockFlag = false;
        return false;
    }
    if (column.LockText == "true") {
        column.LockFlag = true;
        return true;
    }
    // A word that names no condition locks nothing.
    const std::string condition = NamedConditionOf(option, column.LockText);
    if (condition.empty()) {
        column.LockFlag = false;
        return false;
    }
    TDynaExpr expr;
    expr.SetSymbolTree(ValueTreeRoot);
    column.LockFlag = expr.EvalCondition(option, column, condition);
    return column.LockFlag;
}

// After kDynamicPrefix, the caption must read (category.option). The integer stored at that option
// picks text from TextList: (main.speed) with main/speed 2 and TextList |1:Slow|2:Fast gives Fast.
// Text after ) is ignored.
std::string TXf_Grid::GetDynaTextOfOption(const TGridOptionItem& option)
{
    const std::string caption = Trimmed(option.Text);
    if (caption.rfind(kDynamicPrefix, 0) != 0)
        return caption;
    std::string rest = caption.substr(std::string_view(kDynamicPrefix).size());
    if (rest.empty() || rest.front() != '(') {
        ShowErrorBox(kSyntaxError + option.Text);
        return Marker(0);
    }
    rest.erase(0, 1);
    const auto close = rest.find(')');
    if (close == std::string::npos) {
        ShowErrorBox(kSyntaxError + option.Text);
        return Marker(1);
    }
    const std::string reference = Trimmed(rest.substr(0, close));
    // The split is at the first dot, so a.b.c gives category a and option b.c.
    const auto dot = reference.find('.');
    if (dot == std::string::npos) {
        ShowErrorBox(kInvalidReference + reference);
        return Marker(2);
    }
    const std::string category = reference.substr(0, dot);
    const std::string optionName = reference.substr(dot + 1);
    const TTreeStream* node = ValueTreeRoot ? ValueTreeRoot->Find(category) : nullptr;
    if (!node) {
        ShowErrorBox(kCategoryNotReady + category);
        return Marker(3);
    }
    const std::int32_t value = node->GetInt(optionName, -1);
    if (value >= 0)
        return GetTextOfTextList(value, option.TextList);
    ShowErrorBox(kOptionNotReady + optionName);
    return Marker(4);
}

// Searches for |value:, so every entry, the first included, needs a leading bar, and 1 never
// matches 11:. The text runs to the next bar or to the end.
std::string TXf_Grid::GetTextOfTextList(std::int32_t value, std::string_view textList)
{
    const std::string key = "|" + std::to_string(value) + ":";
    const auto found = textList.find(key);
    if (found == std::string_view::npos)
        return kTextListMissing;
    const std::string_view text = textList.substr(found + key.size());
    return std::string(text.substr(0, text.find('|')));
}
