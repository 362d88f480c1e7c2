/*
 * Supplies the system options frame's rows, value rules, display texts and enable tests from the
 * description category named by CategoryName. Every per-option property goes through Attribute,
 * which returns the given default when the category is missing. BuildRows filters options by their
 * "display" expression, sorts them by "order" and appends range hints. IsOptionEnabled reads a
 * referenced option's stored number from OptionTree and tests it against a list. A malformed test
 * is recorded in LastError and shown in an error box.
 */
#include "ui/SYS_OptionFrame.h"

#include "appmodel/Xf_app.h"
#include "core/Global.h"
#include "core/Msgbook.h"
#include "core/Simplescanner.h"
#include "core/TextLines.h"
#include "core/Treestream.h"
#include "expr/Expression.h"
#include "platform/Error.h"
#include "ui/StoredValue.h"
#include "ui/TypedNumber.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* InOperator = " in ";

// A negative result from ParseTypedNumber counts as no number, and the fallback is returned.
std::int32_t NumberOr(std::string_view text, std::int32_t fallback)
{
    const std::int32_t value = ParseTypedNumber(TrimText(text));
    return value < 0 ? fallback : value;
}

} // namespace

TSYS_OptionFrame::TSYS_OptionFrame(TXf_App& description, QWidget* parent) : TOptionListFrame(description, parent)
{
    SetPolicy({"sys_options.prop.width", 265, 5});
}

// Every fault becomes a tw::Error carrying only the detail; the place and line are dropped.
void TSYS_OptionFrame::RaiseFault(const char*, int, const std::string& detail) const
{
    throw tw::Error(detail);
}

const TXf_Cate* TSYS_OptionFrame::Category() const
{
    return Description().Categories().FindCate(CategoryName());
}

std::string TSYS_OptionFrame::Attribute(const std::string& name, const char* property, const char* defaultText) const
{
    const TXf_Cate* category = Category();
    return category == nullptr ? std::string(defaultText) : category->GetOptionAttribute(name, property, defaultText);
}

std::vector<TVtOptNodeData> TSYS_OptionFrame::BuildRows()
{
    std::vector<TTmpVtOptItem> items;
    const TXf_Cate* category = Category();
    // Options whose "display" expression evaluates false get no row; a missing attribute counts as
    // "true".
    for (const auto& [name, option] : category == nullptr ? TXf_Cate::Options() : category->GetOptions()) {
        if (!Expression().EvalBoolExpr(Attribute(name, "display", "true")))
            continue;
        TTmpVtOptItem item;
        item.name = name;
        // The order stays as text, defaulting to "999"; CompareRowOrder compares it, and
        // stable_sort keeps description order among equal orders.
        item.order = Attribute(name, "order", "999");
        // The message book key comes from the option's element, with the "text" attribute as the
        // fallback text.
        item.text = SysMsgBook.Get(GetNodeKey(option.element), Attribute(name, "text", ""));
        item.event = Attribute(name, "event", "");
        items.push_back(std::move(item));
    }
    std::stable_sort(items.begin(), items.end(), CompareRowOrder);
    std::vector<TVtOptNodeData> rows;
    for (const TTmpVtOptItem& item : items) {
        TVtOptNodeData row;
        row.Name = item.name;
        row.Caption = item.text + GetRangeHint(item.name);
        row.Event = item.event;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string TSYS_OptionFrame::GetRangeHint(const std::string& name) const
{
    // No range gives no hint at all.
    const std::string range = Attribute(name, "range", "");
    if (range.empty())
        return {};
    const auto comma = range.find(',');
    // A range with no comma is returned exactly as written.
    if (comma == std::string::npos)
        return range;
    if (Attribute(name, "type", "") != "int")
        return "  ( " + range.substr(0, comma) + " ~ " + range.substr(comma + 1) + " )";
    // Integer ranges are scaled by the unit, which defaults to 1; range "1,10" with unit "100"
    // gives "  ( 100 ~ 1000 )", computed in 64 bits.
    const std::int64_t unit = NumberOr(Attribute(name, "unit", ""), 1);
    char hint[64];
    std::snprintf(hint, sizeof hint, "  ( %lld ~ %lld )", static_cast<long long>(unit * ParseTypedNumber(range.substr(0, comma))),
                  static_cast<long long>(unit * ParseTypedNumber(range.substr(comma + 1))));
    return hint;
}

TOptionValueRules TSYS_OptionFrame::RulesOf(const std::string& name, const char*, int)
{
    // The place and line arguments are not used.
    return {Attribute(name, "type", ""), Attribute(name, "default", ""), Attribute(name, "unit", ""), Attribute(name, "range", ""),
            Attribute(name, "enable", "")};
}

std::string TSYS_OptionFrame::DisplayStrOf(const std::string& name)
{
    TXf_Cate* category = Description().Categories().FindCate(CategoryName());
    // A missing category gives an empty display text.
    return category == nullptr ? std::string() : category->GetDisplayStrOfOption(name, CategoryNode());
}

bool TSYS_OptionFrame::NotEnabled(const std::string& message)
{
    // Returning true means a condition that is malformed or cannot be resolved is reported and
    // leaves the option enabled.
    LastError = message;
    ShowErrorBox(message);
    return true;
}

bool TSYS_OptionFrame::IsOptionEnabled(const std::string& enable)
{
    // For "audio.mode in [1,3]", ref is "audio.mode" and the list is "1,3]"; a stored value of 3
    // enables the option and 2 disables it. Text without " in " always enables it.
    const auto in = enable.find(InOperator);
    if (enable.empty() || in == std::string::npos)
        return true;
    const std::string ref(TrimText(enable.substr(0, in)));
    // The bracket is searched for in the whole condition text.
    const auto bracket = enable.find('[');
    if (bracket == std::string::npos)
        return NotEnabled("invalid condition statement : " + enable);
    const std::string list = enable.substr(bracket + 1);
    const auto dot = ref.find('.');
    if (dot == std::string::npos)
        return NotEnabled("invalid name of ref-option :" + ref);
    const std::string category = ref.substr(0, dot);
    const std::string option = ref.substr(dot + 1);
    const TTreeStream* node = OptionTree->Find(category);
    if (node == nullptr)
        return NotEnabled("category not ready :" + category);
    // A missing stored value reads as -1, and any negative value counts as not ready.
    const std::int32_t value = StoredInt(*node, option, -1);
    if (value < 0)
        return NotEnabled(" [X] TSYS_OptionFrame::IsOptionEnabled(972)\n option not ready :" + option);
    std::vector<std::string> pieces;
    // The separators strip the brackets, leaving "1" and "3" to compare as text with the value's
    // decimal form.
    TokenizeToList(list, pieces, ",[]", "");
    return std::find(pieces.begin(), pieces.end(), std::to_string(value)) != pieces.end();
}

std::string TSYS_OptionFrame::Text(const char* key, const char* defaultText) const
{
    return SysMsgBook.Get(key, defaultText);
}

void TSYS_OptionFrame::AfterSelect(const std::string& rowName, const std::string&)
{
    // The rows are repainted first; the host is told only for rows that have an event, and the
    // chosen value text is not used.
    RepaintRows();
    const int row = RowOf(rowName);
    if (row >= 0 && !Rows()[static_cast<size_t>(row)].Event.empty())
        TellOptionChanged(rowName);
}
