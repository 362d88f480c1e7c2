/*
 * Parses one category's option elements into name-keyed option records, then serves them. It
 * writes defaults into a value tree, packs values into an image header, produces display text, and
 * builds sorted rows plus text and HTML reports. Load maps the options and their child texts, then
 * Parse_Category builds each record with a node created in the category's value tree. Display text
 * takes an option's value from a tree (or its default), writes it back normalised, and for
 * "select" maps it through "value:text|..." items, storing the lists under the option's node.
 * BuildRows sets displayNode_, which GetDisplayStr needs. Reports raise reportFlag_ to keep XML
 * list texts.
 */
#include "appmodel/Xf_cate.h"

#include "appmodel/Xf_utils.h"
#include "core/Dbg.h"
#include "core/Htmlfile.h"
#include "core/ITwHeaderStore.h"
#include "core/ITwSectionTable.h"
#include "core/Msgbook.h"
#include "core/Simplescanner.h"
#include "core/Treestream.h"
#include "core/Utilities.h"
#include "expr/Dbgflags.h"
#include "platform/Error.h"
#include "platform/TextCase.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kCategoryNotFound = "[X] category not found : ";
constexpr const char* kNotReady = ") not ready !";
constexpr const char* kNotReadyHead = "TXmlfile_App::Parse_Category(";
constexpr const char* kInvalidDefault = "invalid default value of ";
constexpr const char* kInvalidOptionValue = "invalid option value : ";
constexpr const char* kInvalidValue = "{Sys.Error} invalid value : ";
constexpr const char* kItemsNotFound = ".list.items not found !";
constexpr const char* kGetListText = ".get_list_text : ";
constexpr const char* kFormatError = "format error items(%d) ";
constexpr const char* kInvalidItemValue = "invalid value of items(%d) ";
constexpr const char* kDuplicateValues = "duplicate values of items(%d) ";
constexpr const char* kNoItem = "no item for value(%d)";
constexpr const char* kCountMismatched = ".count mismatched !";
constexpr const char* kSameItems = "( item%d , item%d ) are the same !";
constexpr const char* kOptionNotFound = "}\n\ncategory.option not found : ";
constexpr const char* kDisplayFault = "System Error ! { TXf_Cate::GetDisplayStrOfOption, ";
constexpr const char* kRangeFault = "System Error ! { TXf_Cate::RangeToText, ";
constexpr const char* kOptionSet = "Option Set : ";
constexpr const char* kHtmlHeader = "  .|.|Category# .|.|Index# .|.|Item# .|.|Value";

std::string Formatted(const char* format, std::int32_t value)
{
    char buffer[64];
    // Output longer than 63 characters is cut off.
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

bool IsNumberType(const std::string& type)
{
    // "int" and "select" both hold numbers; "voice" holds a file name as text.
    return type == "int" || type == "select";
}

// Products wrap at 32 bits as the chip's tools compute them.
std::int32_t Scaled(std::int32_t value, std::int32_t factor)
{
    // Multiplying as unsigned wraps without signed overflow; for example, 100000 × 100000 does not
    // fit in 32 bits and wraps.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) * static_cast<std::uint32_t>(factor));
}

std::int32_t UnitFactor(const std::string& unit)
{
    const std::int32_t factor = ParseDescNumber(unit);
    // ParseDescNumber reports an unreadable number as negative, and such a unit scales by 1.
    return factor < 0 ? 1 : factor;
}

// Sets the report flag for the life of one report.
class ReportScope {
public:
    explicit ReportScope(bool& flag) : flag_(flag) { flag_ = true; }
    // Clears the flag on exit, including when a report throws.
    ~ReportScope() { flag_ = false; }
    ReportScope(const ReportScope&) = delete;
    ReportScope& operator=(const ReportScope&) = delete;

private:
    bool& flag_;
};

} // namespace

// Loading

int TXf_Cate::Load(const TXmlFile& document, TXmlNode element, TTreeStream* valueNode)
{
    document_ = &document;
    valueNode_ = valueNode;
    element_ = element;
    optionElements_.clear();
    // A missing element returns 0 and records the error in lastError_, not in the log.
    if (!element) {
        lastError_ = kCategoryNotFound + name_;
        return 0;
    }
    document.MapChildNodes(element, "option", optionElements_, "name");
    CollectOptionProps();
    Parse_Category();
    return static_cast<int>(optionElements_.size());
}

void TXf_Cate::CollectOptionProps()
{
    optionProps_.clear();
    // operator[] creates an entry for every option, so later lookups find a (possibly empty)
    // property map.
    for (const auto& [name, element] : optionElements_)
        document_->MapChildTexts(element, optionProps_[name]);
}

void TXf_Cate::Parse_Category()
{
    options_.clear();
    DbgPrint(2, "Parse Cate: " + name_);
    for (const auto& [name, element] : optionElements_) {
        const TXmlTextMap& properties = optionProps_[name];
        TCateOptionItem option;
        option.name = name;
        // valueNode_ must be non-null whenever the element exists; each option gets its node in
        // that tree.
        option.valueNode = &valueNode_->FindOrCreate(name);
        option.element = element;
        option.xmlText = PropertyText(properties, "text");
        // The caption is looked up by the element's node key, with the XML text as the fallback.
        option.text = MsgText(GetNodeKey(element), option.xmlText);
        option.type = PropertyText(properties, "type");
        option.defaultValue = PropertyText(properties, "default");
        option.store = PropertyText(properties, "store");
        option.order = PropertyText(properties, "order");
        option.visible = PropertyText(properties, "visible");
        option.items = PropertyText(properties, "items");
        option.adv = PropertyText(properties, "adv");
        option.range = PropertyText(properties, "range");
        option.postfix = PropertyText(properties, "postfix");
        option.enable = PropertyText(properties, "enable");
        option.unit = PropertyText(properties, "unit");
        option.reload = PropertyText(properties, "reload");
        if (option.visible.empty())
            option.visible = PropertyText(properties, "display");
        option.event = PropertyText(properties, "event");
        option.postSelectEvent = PropertyText(properties, "post_select_event");
        option.postSelMsg = PropertyText(properties, "post_sel_msg");
        // Throws mid-loop, so options before this one in name order stay in options_.
        if (!IsNumberType(option.type) && option.type != "voice")
            throw tw::Error(kNotReadyHead + option.type + kNotReady);
        options_[name] = std::move(option);
    }
}

void TXf_Cate::Clear()
{
    optionElements_.clear();
    optionProps_.clear();
    log_.Clear();
    options_.clear();
}

void TXf_Cate::DbgPrint(int category, std::string_view text) const
{
    // Categories outside the trace range are dropped silently.
    if (category >= 0 && category < TraceCategoryCount)
        TraceCategory(category, text);
}

std::string TXf_Cate::GetCateNodeText(std::string_view name, std::string_view defaultText) const
{
    return GetChildText(element_, name, defaultText);
}

std::string TXf_Cate::GetOptionAttribute(const std::string& option, const std::string& property, std::string_view defaultText) const
{
    const auto properties = optionProps_.find(option);
    if (properties == optionProps_.end())
        return std::string(defaultText);
    const std::string text = PropertyText(properties->second, property);
    // An empty property counts as absent and yields the default.
    return text.empty() ? std::string(defaultText) : text;
}

const TCateOptionItem* TXf_Cate::FindOption(std::string_view name) const
{
    // A linear scan: if two names differ only in case, the first in name order wins.
    for (const auto& [key, option] : options_) {
        if (platform::SameTextIgnoreCase(key, name))
            return &option;
    }
    return nullptr;
}

const TCateOptionItem& TXf_Cate::OptionOf(const std::string& name, const char* where, int line) const
{
    const auto found = options_.find(name);
    if (found == options_.end())
        throw tw::Error(where + std::to_string(line) + kOptionNotFound + name);
    return found->second;
}

std::string TXf_Cate::DottedKey(const TCateOptionItem& option) const
{
    return GetNodeKey(option.element);
}

// Defaults and packing

std::int32_t TXf_Cate::DefaultNumber(const TCateOptionItem& option)
{
    // A negative parse means invalid. For example, default "abc" is logged and read as 0.
    const std::int32_t value = ParseDescNumber(option.defaultValue);
    if (value >= 0)
        return value;
    lastError_ = kInvalidDefault + DottedKey(option) + " : " + option.defaultValue;
    log_.Add(lastError_);
    return 0;
}

void TXf_Cate::InitDefaults(TTreeStream& node)
{
    for (const auto& [name, option] : options_) {
        TTreeStream& optionNode = node.FindOrCreate(name);
        // The number goes onto the category node under the option's name, while optionNode only
        // receives the store spec.
        if (IsNumberType(option.type))
            node.SetInt(name, DefaultNumber(option));
        else if (option.type == "voice")
            node.SetString(name, option.defaultValue.empty() ? "default" : option.defaultValue);
        // Store-spec problems go into this category's log, which InitOptionValues does not read.
        ParseStoreSpec(log_, optionNode, option.store);
    }
}

void TXf_Cate::CheckValues(TTreeStream& /*node*/) {}

std::int32_t TXf_Cate::VoiceValue(const std::string& fileName, const ITwSectionTable* sections) const
{
    if (sections != nullptr) {
        // A matching section gives the sound's image address.
        if (const ITwSection* section = sections->GetSection(sections->IndexOfFileName(fileName)))
            return section->GetImageAddress();
    }
    // Without a section, an empty name or "default" packs -1 and any other name packs 0.
    return fileName.empty() || fileName == "default" ? -1 : 0;
}

void TXf_Cate::SaveToROM(TTreeStream& node, int pass, const TCatePackTarget& target)
{
    // Values are stored only in pass 0, so the grids' pass-1 fills come first.
    if (pass != 0)
        return;
    for (const auto& [name, option] : options_) {
        std::int32_t value = 0;
        if (IsNumberType(option.type))
            value = node.GetInt(name, DefaultNumber(option));
        else if (option.type == "voice")
            value = VoiceValue(node.GetString(name), target.sections);
        // The label is set before each store so the header can tell which option it belongs to.
        target.header.SetStoreLabel(name);
        target.header.SaveToROM_Store(option.type, option.store, value);
    }
}

void TXf_Cate::CollectVoiceRefs(TTreeStream& node, std::vector<TVoiceOptionRef>& refs)
{
    log_.Clear();
    for (const auto& [name, option] : options_) {
        if (option.type == "voice")
            refs.push_back({node.GetString(name), false, MsgText(DottedKey(option), option.xmlText)});
    }
}

// Display texts

std::string TXf_Cate::GetDisplayStrOfOption(const std::string& name, TTreeStream& node)
{
    const TCateOptionItem& option = OptionOf(name, kDisplayFault, 302);
    TTreeStream& optionNode = node.FindOrCreate(name);
    const bool isNumber = IsNumberType(option.type);

    std::string valueText;
    std::int32_t value = -1;
    if (isNumber) {
        // A missing or negative stored value takes the default text. Example: default "5" gives
        // value 5, stored back as "5". A bad default gives value -1, stores "0" and displays
        // "invalid value : 0".
        value = node.GetInt(name, -1);
        valueText = value < 0 ? option.defaultValue : std::to_string(value);
        value = ParseDescNumber(valueText);
        if (value < 0) {
            lastError_ = kInvalidOptionValue + valueText;
            valueText = "0";
        }
        // Held as decimal text, whatever spelling the default had.
        node.SetString(name, value < 0 ? valueText : std::to_string(value));
    } else {
        // An empty voice value becomes the default, or "default" when there is none, and is
        // written back.
        valueText = node.GetString(name);
        if (valueText.empty())
            valueText = option.defaultValue.empty() ? "default" : option.defaultValue;
        node.SetString(name, valueText);
    }

    std::string display = valueText;
    if (option.type == "int") {
        if (value < 0) {
            display = kInvalidValue + valueText;
        } else {
            // Example: value 3 with unit "10" displays 30.
            value = Scaled(value, UnitFactor(option.unit));
            display = std::to_string(value);
        }
    } else if (option.type == "select") {
        if (option.items.empty()) {
            lastError_ = "[X] " + node.Name() + "." + name + kItemsNotFound;
            display = lastError_;
        } else if (value < 0) {
            display = kInvalidValue + valueText;
        } else {
            display = ParseItems(optionNode, name, value, option.items);
        }
    }
    // A non-number option passes -1; only "int" options use the value to choose a postfix part.
    const std::string postfix = Postfix(option, value);
    return postfix.empty() ? display : display + " " + postfix;
}

std::string TXf_Cate::Postfix(const TCateOptionItem& option, std::int32_t value) const
{
    if (option.postfix.empty())
        return {};
    // A message-book postfix under the option's key takes precedence over the XML one.
    std::string postfix = MsgText(DottedKey(option) + ".postfix", "");
    if (postfix.empty())
        postfix = option.postfix;
    const size_t bar = postfix.find('|');
    if (option.type != "int" || bar == std::string::npos)
        return postfix;
    // Example: "sec|secs" gives "sec" for 0 or 1 and "secs" for 2.
    return value <= 1 ? postfix.substr(0, bar) : postfix.substr(bar + 1);
}

std::string TXf_Cate::GetDisplayStr(const std::string& name)
{
    // Checks the name first, so an unknown option raises before the display-node check.
    OptionOf(name, kDisplayFault, 302);
    if (displayNode_ == nullptr)
        throw tw::Error(kDisplayFault + std::to_string(302) + kOptionNotFound + name);
    return GetDisplayStrOfOption(name, *displayNode_);
}

std::string TXf_Cate::ParseItems(TTreeStream& optionNode, const std::string& name, std::int32_t value, const std::string& items)
{
    lastError_.clear();
    std::vector<std::string> values;
    std::vector<std::string> texts;
    std::vector<std::string> parts;
    // Example: items "0:Off|1:On" give values {"0","1"} and texts {"Off","On"}; value 1 yields
    // "On".
    TokenizeToList(items, parts, "|", "");
    bool stopped = false;
    // Parsing stops at the first bad part, so later parts never reach values or texts.
    for (size_t i = 0; i < parts.size() && !stopped; ++i) {
        const std::string& part = parts[i];
        const auto index = static_cast<std::int32_t>(i);
        const size_t colon = part.find(':');
        if (colon == std::string::npos) {
            lastError_ = Formatted(kFormatError, index) + part;
            stopped = true;
            continue;
        }
        std::string rest = part;
        // The number comes before the first colon; the text is everything after it.
        const std::int32_t itemValue = ParseDescNumber(CutHeadToken(rest, ":"));
        if (itemValue < 0) {
            lastError_ = Formatted(kInvalidItemValue, index) + part;
            stopped = true;
            continue;
        }
        const std::string text = part.substr(colon + 1);
        const std::string valueText = std::to_string(itemValue);
        // A duplicate is still appended before the loop stops.
        stopped = std::find(values.begin(), values.end(), valueText) != values.end();
        values.push_back(valueText);
        texts.push_back(text);
        if (stopped)
            lastError_ = Formatted(kDuplicateValues, index) + text;
    }

    std::string result;
    std::int32_t position = -1;
    // After any item error no lookup happens, so position stays -1 and the result stays empty.
    if (!stopped) {
        const auto found = std::find(values.begin(), values.end(), std::to_string(value));
        if (found == values.end()) {
            lastError_ = Formatted(kNoItem, value);
        } else {
            position = static_cast<std::int32_t>(found - values.begin());
            result = texts[static_cast<size_t>(position)];
        }
    }
    // Replacement texts, if accepted, land in texts before they are stored under List.Texts.
    result = ListTexts(OptionOf(name, kDisplayFault, 302), position, texts, result);

    optionNode.SetStrings("List.Values", values);
    optionNode.SetStrings("List.Texts", texts);
    // Any error is prefixed with the option name; the display text itself is not changed.
    if (!lastError_.empty())
        lastError_ = name + kGetListText + lastError_;
    return result;
}

// The message book's list texts in place of the XML texts, outside reports.
std::string TXf_Cate::ListTexts(const TCateOptionItem& option, std::int32_t position, std::vector<std::string>& texts, std::string result)
{
    // Example: node key "a.b" with adv "x" gives "a.b(x).list".
    const std::string key = DottedKey(option) + (option.adv.empty() ? "" : "(" + option.adv + ")") + ".list";
    const std::string bookText = MsgText(key, "");
    // Reports skip the replacement, so they always show the XML texts.
    if (bookText.empty() || reportFlag_)
        return result;
    std::vector<std::string> parts;
    TokenizeToList(bookText, parts, "|", "");
    // The book must give exactly one text per parsed item, or the XML texts stay.
    if (parts.size() != texts.size()) {
        lastError_ = key + kCountMismatched;
        return result;
    }
    // Any two equal book texts reject the whole replacement.
    for (size_t i = 0; i < parts.size(); ++i) {
        for (size_t j = i + 1; j < parts.size(); ++j) {
            if (parts[i] != parts[j])
                continue;
            char buffer[128];
            std::snprintf(buffer, sizeof buffer, kSameItems, static_cast<int>(i), static_cast<int>(j));
            lastError_ = key + buffer;
            return result;
        }
    }
    texts = parts;
    // With no matched position, the result given in (usually empty) is kept.
    return position < 0 ? result : texts[static_cast<size_t>(position)];
}

// Rows and reports

void TXf_Cate::BuildRows(TTreeStream& descriptionNode)
{
    rows_.clear();
    // The display node is reused when present and added once otherwise.
    displayNode_ = descriptionNode.FindChild(name_);
    if (displayNode_ == nullptr)
        displayNode_ = &descriptionNode.AddChild(name_);
    TDynaExpr expr;
    // Visibility conditions are evaluated against the description node's symbols.
    expr.SetSymbolTree(&descriptionNode);
    DbgPrint(2, std::string(16, '-'));
    for (const auto& [name, option] : options_) {
        // An empty condition always shows the option.
        if (!option.visible.empty() && !expr.TestCondition(option.visible))
            continue;
        TTmpVtOptItem row;
        row.name = name;
        row.order = option.order.empty() ? "999" : option.order;
        row.text = option.text + RangeToText(row);
        row.xmlText = option.xmlText;
        row.event = option.event;
        row.type = option.type;
        // Computing the value also writes the normalised value back under the display node.
        row.value = GetDisplayStrOfOption(name, *displayNode_);
        row.enable = option.enable;
        row.valueNode = &displayNode_->FindOrCreate(name);
        rows_.push_back(std::move(row));
    }
    // A stable sort keeps name order among equal orders; options with no order sort as 999.
    std::stable_sort(rows_.begin(), rows_.end(), CompareRowOrder);
}

bool CompareRowOrder(const TTmpVtOptItem& a, const TTmpVtOptItem& b)
{
    return ParseDescNumber(a.order) < ParseDescNumber(b.order);
}

std::string TXf_Cate::RangeToText(TTmpVtOptItem& row) const
{
    const TCateOptionItem& option = OptionOf(row.name, kRangeFault, 1014);
    if (option.range.empty())
        return {};
    row.type = option.type;
    const size_t comma = option.range.find(',');
    // A range without a comma is shown as written.
    if (comma == std::string::npos)
        return option.range;
    if (option.type == "int") {
        const std::int32_t factor = UnitFactor(option.unit);
        // Example: range "1,10" with unit "100" gives "  ( 100 ~ 1000 )".
        const std::int32_t low = Scaled(ParseDescNumber(option.range.substr(0, comma)), factor);
        const std::int32_t high = Scaled(ParseDescNumber(option.range.substr(comma + 1)), factor);
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "  ( %d ~ %d )", low, high);
        return buffer;
    }
    return "  ( " + option.range.substr(0, comma) + " ~ " + option.range.substr(comma + 1) + " )";
}

void TXf_Cate::ConfirmTable_ToText(TTreeStream& descriptionNode, TLogFile& log)
{
    ReportScope report(reportFlag_);
    BuildRows(descriptionNode);
    int n = 0;
    for (const TTmpVtOptItem& row : rows_) {
        // GetDisplayStr works on the display node that BuildRows just set.
        log.AddLine("(" + std::to_string(++n) + ") " + row.xmlText + " = { " + GetDisplayStr(row.name) + " }");
        log.Add("");
    }
}

void TXf_Cate::ConfirmTable_ToHtml(TTreeStream& descriptionNode, THtmlFile& html)
{
    ReportScope report(reportFlag_);
    html.BeginTable("cate");
    html.Add_TableCaption("cate_title", kOptionSet + THtmlFile::CellText(name_), 4);
    BuildRows(descriptionNode);
    std::vector<std::string> lines;
    for (const TTmpVtOptItem& row : rows_) {
        // '#' ends a cell in the row strings built here, so it is replaced inside values.
        const std::string value = THtmlFile::CellText(ReplaceChar(GetDisplayStr(row.name), '#', '*'));
        const std::string item = THtmlFile::CellText(row.xmlText);
        lines.push_back(Formatted("cate_c2|.|%d#", static_cast<std::int32_t>(lines.size() + 1)) + "cate_c3|.|" + item +
                        "# cate_c4|.|" + value);
    }
    html.Add_TableRow("cate_h", kHtmlHeader);
    if (lines.empty()) {
        // A category with no visible rows still gets one row showing its name.
        html.Add_TableRow("", "cate_c1|.|" + THtmlFile::CellText(name_) + "#.|c3| ");
    } else {
        // The category cell carries r with the line count (r3 for three lines) and appears only on
        // the first row.
        const std::string first = Formatted("cate_c1|r%d|", static_cast<std::int32_t>(lines.size()));
        html.Add_TableRow("", first + THtmlFile::CellText(name_) + "#" + lines.front());
        for (size_t i = 1; i < lines.size(); ++i)
            html.Add_TableRow("", lines[i]);
    }
    html.EndTable(1);
}
