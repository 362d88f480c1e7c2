/*
 * Supplies the option list page with the rows, rules and texts of one category of the description,
 * and reacts to choices made in it. The category is looked up by name on each call, so every
 * method works on the category currently open. LoadDescriptionOfCategory selects and parses it;
 * BuildRows turns its rows into list rows; RulesOf and DisplayStrOf answer per option. After a
 * choice, AfterSelect runs the option's post-select statements, may show a warning window, may
 * tell the host, and may rebuild the list. Failures raise tw::Error with a head naming the method
 * and a number.
 */
#include "ui/N6_OptionListFrame.h"

#include "ui/PostSelectMessage.h"

#include "appmodel/Xf_app.h"
#include "appmodel/Xf_patchrunner.h"
#include "core/Global.h"
#include "core/Msgbook.h"
#include "expr/Dbgflags.h"
#include "platform/Error.h"

namespace {

constexpr const char* FaultHead = "System Error ! { TN6_OptionListFrame::";
constexpr const char* OptionNotFound = "category.option not found : ";
constexpr const char* BadPostSelectMessage = "invalid format of post_select_message :";

} // namespace

// Column 0 width is kept under this profile key, the value column starts 263 wide, and typed
// numbers are cut at 8 characters.
TN6_OptionListFrame::TN6_OptionListFrame(TXf_App& description, QWidget* parent) : TOptionListFrame(description, parent)
{
    SetPolicy({"n6.selprj.prop.width", 263, 8});
}

void TN6_OptionListFrame::RaiseFault(const char* where, int line, const std::string& detail) const
{
    throw tw::Error(FaultHead + std::string(where) + ", " + std::to_string(line) + "}\n\n" + detail);
}

TXf_Cate& TN6_OptionListFrame::Category()
{
    // A missing category is a fault, not an empty list.
    TXf_Cate* category = Description().Categories().FindCate(CategoryName());
    if (category == nullptr)
        RaiseFault("LoadCategory", 71, "category not found in xf_app : " + CategoryName());
    return *category;
}

const TCateOptionItem& TN6_OptionListFrame::OptionOf(const std::string& name, const char* where, int line)
{
    const TCateOptionItem* item = Category().FindOption(name);
    if (item == nullptr)
        RaiseFault(where, line, OptionNotFound + name);
    return *item;
}

void TN6_OptionListFrame::LoadDescriptionOfCategory()
{
    // This uses SelectCate, while every later lookup uses FindCate; the error text is also kept
    // for LoadError.
    TXf_Cate* category = Description().Categories().SelectCate(CategoryName());
    if (category == nullptr) {
        loadError_ = "category not found in xf_app : " + CategoryName();
        RaiseFault("LoadCategory", 71, loadError_);
    }
    // The log is cleared before parsing, so the count afterwards holds only messages of this
    // parse.
    category->Log().Clear();
    category->Parse_Category();
    if (category->Log().Count() == 0)
        return;
    // Parse messages are shown and kept in LastError, but loading still goes on.
    LastError = category->Log().GetText();
    ShowErrorBox(LastError);
}

std::vector<TVtOptNodeData> TN6_OptionListFrame::BuildRows()
{
    TXf_Cate& category = Category();
    // The category builds its rows against the whole option tree; the loop only copies the fields
    // the list needs.
    category.BuildRows(*OptionTree);
    std::vector<TVtOptNodeData> rows;
    for (const TTmpVtOptItem& item : category.Rows()) {
        TVtOptNodeData row;
        row.Name = item.name;
        row.Caption = item.text;
        row.Event = item.event;
        row.Type = item.type;
        row.Enable = item.enable;
        rows.push_back(std::move(row));
    }
    return rows;
}

TOptionValueRules TN6_OptionListFrame::RulesOf(const std::string& name, const char* where, int line)
{
    const TCateOptionItem& item = OptionOf(name, where, line);
    return {item.type, item.defaultValue, item.unit, item.range, item.enable};
}

std::string TN6_OptionListFrame::DisplayStrOf(const std::string& name)
{
    return Category().GetDisplayStrOfOption(name, CategoryNode());
}

bool TN6_OptionListFrame::IsOptionEnabled(const TVtOptNodeData& row)
{
    // An option without a condition is always enabled.
    if (row.Enable.empty())
        return true;
    // The condition is evaluated against the whole option tree, so options of other categories can
    // gate this one. An evaluation error is shown and leaves the option enabled.
    try {
        TDynaExpr expr;
        expr.SetSymbolTree(OptionTree);
        return expr.TestCondition(row.Enable);
    } catch (const std::exception& error) {
        ShowErrorBox(error.what());
        return true;
    }
}

std::string TN6_OptionListFrame::Text(const char* key, const char* defaultText) const
{
    return MsgText(key, defaultText);
}

void TN6_OptionListFrame::AfterSelect(const std::string& rowName, const std::string& valueText)
{
    // The post-select statements run first because they can change stored values, and the message
    // and the host see the result. RepaintRows only redraws; it does not recompute display texts.
    Do_PostSelectEventList(*OptionTree, &OptionOf(rowName, "Handle_PostSelectEventList", 1113), valueText);
    RepaintRows();
    Handle_PostSelectMessage(rowName, valueText);
    // RowOf gives -1 when the name is no longer a row, and then the host is not told.
    const int row = RowOf(rowName);
    if (row >= 0 && !Rows()[static_cast<size_t>(row)].Event.empty())
        TellOptionChanged(rowName);
    // Only the exact text "true" rebuilds the list. The rebuild bumps the generation, which makes
    // any open editor's tag stale.
    if (OptionOf(rowName, "Handle_ReloadCateWhenOptionItemChanged", 1246).reload == "true")
        ReloadOptionList();
}

void TN6_OptionListFrame::Handle_PostSelectMessage(const std::string& rowName, const std::string& valueText)
{
    // The option's message text is parsed together with the chosen value. Each format error gets
    // its own box, and the warning window opens only when the message asks for one.
    const TPostSelectMessage message =
        TPostSelectMessage::Parse(OptionOf(rowName, "Handle_PostSelectMessage", 1155).postSelMsg, valueText);
    for (const std::string& error : message.FormatErrors)
        ShowErrorBox(BadPostSelectMessage + error);
    if (message.Warning)
        ShowWarningWindow(message.Picture, message.Text);
}
