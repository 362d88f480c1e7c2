/*
 * Parses one grid element's <option> children into TGridOptionItem records. Load_Grid stores the
 * document, the element and the value node that the later parsers read. It then collects each
 * option's text properties and calls Parse_Grid. Parse_Grid gives every option a value-tree child,
 * reads the shared properties and hands the option to a parser for its type ("flag", "flags",
 * "2dim" or "radio_group"). Most problems are reported to Log and LastError and parsing goes on;
 * an unknown type throws. The lookup helpers scan linearly: some return the first match and others
 * the last.
 */
#include "appmodel/Xf_grid.h"

#include "appmodel/Xf_utils.h"
#include "appmodel/detail/Xf_grid_messages.h"
#include "appmodel/detail/Xf_gridtext.h"
#include "core/Dbg.h"
#include "core/Msgbook.h"
#include "core/Treestream.h"
#include "core/Utilities.h"
#include "platform/Error.h"
#include "platform/TextCase.h"

#include <cstdio>

using gridtext::CaptionAt;
using gridtext::Property;
using gridtext::Split;
using gridtext::Trimmed;
using namespace gridmsg;

namespace {

// Parse_Grid writes this value into each option's value-tree node.
constexpr std::int32_t kOptionNodeValue = 65535;

// Store items are ordered address, mask, shift, default, so the shift is item 2.
constexpr int kShiftItem = 2;

// Accepts 0 through 31, the bit positions of a 32-bit value.
bool IsShift(std::int32_t value)
{
    return value >= 0 && value <= 31;
}

// Address, mask, shift and default of a column by their position in a store.
std::int32_t& StoreField(TBitItem& column, std::size_t position)
{
    // Positions 0 to 2 select address, mask and shift. Every higher position selects Default, and
    // the callers only pass 3 for it.
    switch (position) {
    case 0:
        return column.Address;
    case 1:
        return column.Mask;
    case 2:
        return column.Shift;
    default:
        return column.Default;
    }
}

} // namespace

// Lookups.

const T2DimListItem* T2DimListObject::FindItemByText(std::string_view text) const
{
    for (const T2DimListItem& item : SelectItems) {
        if (platform::SameTextIgnoreCase(item.Text, text))
            return &item;
    }
    return nullptr;
}

const T2DimListItem* T2DimListObject::FindItemByValue(std::int32_t value) const
{
    // A negative value never matches, even if an item holds that value.
    if (value < 0)
        return nullptr;
    for (const T2DimListItem& item : SelectItems) {
        if (item.Value == value)
            return &item;
    }
    return nullptr;
}

const TBitItem* TGridOptionItem::FindColumn(std::int32_t columnIndex) const
{
    const TBitItem* found = nullptr;
    // The scan does not stop at a match, so the last column with the index is returned.
    // FindColumnOfGroup and FindColumnByName work the same way.
    for (const TBitItem& column : Columns) {
        if (column.ColumnIndex == columnIndex)
            found = &column;
    }
    return found;
}

std::string TGridOptionItem::GetColumnText(std::int32_t columnIndex) const
{
    // Unlike FindColumn, this returns the first match. It returns an empty string when no column
    // has the index.
    for (const TBitItem& column : Columns) {
        if (column.ColumnIndex == columnIndex)
            return column.Text;
    }
    return {};
}

const TConditionColumn* TGridOptionItem::FindColumnOfGroup(std::int32_t groupIndex) const
{
    const TConditionColumn* found = nullptr;
    for (const TBitItem& column : Columns) {
        if (column.GroupIndex == groupIndex)
            found = &column;
    }
    return found;
}

const TBitItem* TGridOptionItem::FindColumnByName(std::string_view name) const
{
    const TBitItem* found = nullptr;
    for (const TBitItem& column : Columns) {
        if (column.Name == name)
            found = &column;
    }
    return found;
}

const T2DimListObject* TGridOptionItem::FindList(std::string_view name) const
{
    // The match ignores case, and the first list in map order wins.
    for (const auto& [listName, list] : Lists) {
        if (platform::SameTextIgnoreCase(listName, name))
            return &list;
    }
    return nullptr;
}

// The grid.

void TXf_Grid::Clear()
{
    OptionElements.clear();
    Log.Clear();
}

void TXf_Grid::Report(std::string message)
{
    Log.Add(message);
    LastError = std::move(message);
}

void TXf_Grid::Report(std::string_view id, std::string message)
{
    // The log line carries the id prefix, but LastError keeps only the message.
    Log.Add(std::string(id) + message);
    LastError = std::move(message);
}

void TXf_Grid::DbgPrint(int category, std::string_view text)
{
    // A category outside the trace range is dropped without notice.
    if (category >= 0 && category < TraceCategoryCount)
        TraceCategory(category, text);
}

std::string TXf_Grid::GetGridNodeText(std::string_view childName, std::string_view defaultText) const
{
    // Before Load_Grid, or with a null element, the default text is returned.
    if (!element_)
        return std::string(defaultText);
    return GetChildText(element_, childName, defaultText);
}

int TXf_Grid::Load_Grid(const TXmlFile* document, TXmlNode element, TTreeStream* gridValueNode)
{
    document_ = document;
    element_ = element;
    GridValueNode = gridValueNode;
    OptionElements.clear();
    // document_ and element_ are already stored at this point. On failure Log is left alone, only
    // LastError is set, and 0 is returned with no options mapped.
    if (!element || !document) {
        LastError = kGridNotFound + Name;
        return 0;
    }
    gridKey_ = GetNodeKey(element);
    document->MapChildNodes(element, "option", OptionElements, "name");
    CollectOptionProps(*document);
    Parse_Grid();
    // The count is the number of mapped option elements, which Parse_Grid turns into the same
    // number of Options unless it throws.
    return static_cast<int>(OptionElements.size());
}

void TXf_Grid::CollectOptionProps(const TXmlFile& document)
{
    OptionProperties.clear();
    for (const auto& [name, element] : OptionElements) {
        TXmlNodeMap children;
        document.MapChildNodes(element, "", children, "");
        TPropertyTable& properties = OptionProperties[name];
        for (const auto& [childName, child] : children) {
            // Only #text nodes and text elements become properties, under their child name. Other
            // children are left to the record-table reads of the type parsers.
            if (GetNodeName(child) == "#text" || IsTextElement(child))
                properties[childName] = GetNodeText(child);
        }
    }
}

// The grid's key is taken once: walking up from every option would search the root's children each time.
std::string TXf_Grid::OptionKey(TXmlNode optionElement) const
{
    // For example, grid key "g" and an option whose <name> is "Vol" give "g.Vol". Without a <name>
    // child, the element's own name is used.
    return gridKey_ + "." + GetChildText(optionElement, "name", GetNodeName(optionElement));
}

TGridOptionItem* TXf_Grid::FindOption(std::string_view name)
{
    for (TGridOptionItem& option : Options) {
        if (platform::SameTextIgnoreCase(option.Name, name))
            return &option;
    }
    return nullptr;
}

void TXf_Grid::Parse_Grid()
{
    Options.clear();
    // Options is cleared first, so a parse replaces the earlier result and does not add to it.
    Options.reserve(OptionElements.size());
    // Options without collected properties read from this empty table, so every property comes
    // back empty.
    static const TPropertyTable noProperties;
    for (const auto& [name, element] : OptionElements) {
        TGridOptionItem option;
        option.Name = name;
        option.Element = element;
        const std::string key = OptionKey(element);
        // GridValueNode is dereferenced with no check, and Load_Grid does not check it for null
        // either.
        TTreeStream& node = GridValueNode->FindOrCreate(name);
        node.SetIntValue(kOptionNodeValue);
        option.ValueNode = &node;

        const auto found = OptionProperties.find(name);
        const TPropertyTable& properties = found == OptionProperties.end() ? noProperties : found->second;
        const auto property = [&properties](const char* propertyName) { return Property(properties, propertyName); };
        option.Text = MsgText(key, property("text"));
        option.TextList = MsgText(key + ".text_list", property("text_list"));
        option.Type = property("type");
        option.Order = property("order");
        option.Reflect = property("reflect");
        option.Row = property("row");
        // Row is checked only when given. A row above MaxCount is reported but kept.
        if (!option.Row.empty() && ParseDescNumber(option.Row) > MaxCount)
            Report(node.GetPath() + kRowTooLarge);
        // "visible" wins over "display". Visible is true only with no condition or the literal
        // "true", so any other expression leaves it false here.
        option.VisibleCondition = property("visible").empty() ? property("display") : property("visible");
        option.Visible = option.VisibleCondition.empty() || option.VisibleCondition == "true";
        option.FillDefaultValuesText = property("fill_default_values");
        // Default fill values are parsed for every type, before the type parser runs.
        Parse_FillDefaultValues(option, node);

        if (option.Type == "flag") {
            option.BitChecked = property("bit.checked");
            option.BitList = property("bit.list");
            option.BitStore = property("bit.store");
            option.ColumnCaptions = MsgText(key + ".list", "");
            Parse_FlagType(option, node);
        } else if (option.Type == "flags") {
            option.ColumnCaptions = MsgText(key + ".list", "");
            option.Count = ParseDescNumber(property("count"));
            Parse_FlagsType(option, node);
        } else if (option.Type == "2dim") {
            option.Count = ParseDescNumber(property("count"));
            option.MaxCol = ParseDescNumber(property("max_col"));
            option.ColumnCaptions = MsgText(key + ".list", "");
            Parse_2DimType(option, node);
        } else if (option.Type == "radio_group") {
            option.Count = ParseDescNumber(property("count"));
            Parse_RadioGroupType(option, node);
        } else {
            // Options parsed before this one stay in Options. This option and the ones after it
            // are not added.
            throw tw::Error(kParseNotReadyHead + option.Type + kNotReadyTail);
        }
        Options.push_back(std::move(option));
    }
}

// Shared pieces of the type parsers.

bool TXf_Grid::CheckColumnCount(TGridOptionItem& option, const std::string& path, std::int32_t count, const char* zeroMessage)
{
    // Columns are emptied first, so a rejected count leaves the option with none. The count must
    // be 1 through MaxCount; for example a count of 0 reports zeroMessage and returns false.
    option.Columns.clear();
    if (count <= 0) {
        Report(path + zeroMessage);
        return false;
    }
    if (count > MaxCount) {
        Report(path + kColCntTooLarge);
        return false;
    }
    option.Columns.resize(static_cast<std::size_t>(count));
    return true;
}

std::vector<std::string> TXf_Grid::SplitCaptions(const TGridOptionItem& option) const
{
    // With no captions the vector is empty, so CaptionAt falls back to each column's name.
    return option.ColumnCaptions.empty() ? std::vector<std::string>() : Split(option.ColumnCaptions, "|");
}

TBitItem& TXf_Grid::SetUpColumn(TGridOptionItem& option, std::int32_t index, const std::string& name,
                                const std::vector<std::string>& captions)
{
    // The index is not checked here. CountedColumn checks it against Count, and CheckColumnCount
    // has sized Columns to Count.
    const auto position = static_cast<std::size_t>(index);
    TBitItem& column = option.Columns[position];
    column.ColumnIndex = index;
    column.Name = name;
    column.Text = CaptionAt(captions, position, name);
    return column;
}

TBitItem* TXf_Grid::CountedColumn(TGridOptionItem& option, const std::string& path, const std::string& name,
                                  const TPropertyTable& properties, const std::vector<std::string>& captions)
{
    if (name.empty()) {
        Report(path + kNullColumnName);
        return nullptr;
    }
    const std::int32_t index = ParseDescNumber(Property(properties, "col"));
    // For example, with Count 4 a "col" of 4 is rejected and only 0 to 3 are accepted. The
    // column's place comes from "col", not from record order, so two records with the same col
    // write to one slot.
    if (index < 0 || index >= option.Count) {
        Report(path + kFlagsInvalidColIdx);
        return nullptr;
    }
    return &SetUpColumn(option, index, name, captions);
}

TXf_Grid::NamedRecords TXf_Grid::ReadNamedRecords(const TGridOptionItem& option, std::string_view tag,
                                                  TXmlRecordTable& table, std::string unnamed, std::string_view id)
{
    document_->ReadRecordTable(option.Element, tag, table);
    // A record with no name is stored under the empty key and reported once.
    if (table.contains(""))
        Report(id, std::move(unnamed));
    // upper_bound("") skips the empty key, so nameless records are left out of the returned range.
    return {table.upper_bound(""), table.end()};
}

void TXf_Grid::Parse_BoolExpr(TGridOptionItem& option, TTreeStream& node)
{
    const std::string path = node.GetPath();
    const auto records = ReadNamedRecords(option, "bool_expr", option.RecordTable, path + kNonameExpr);
    option.NamedConditions.clear();
    for (const auto& [name, record] : records) {
        const std::string& expression = Property(record, "expr");
        // An empty expression is reported and its name is not added.
        if (expression.empty()) {
            Report(path + "." + name + kExprUndefined);
            continue;
        }
        // Names are case-folded so that lookups of named conditions can ignore case.
        option.NamedConditions[platform::FoldCase(name)] = expression;
    }
}

// "flags": one <flag> per column with its own store.

void TXf_Grid::Parse_FlagsType(TGridOptionItem& option, TTreeStream& node)
{
    const std::string path = node.GetPath();
    // Nothing else is parsed for a "flags" option whose count is invalid, not even its bool
    // expressions.
    if (!CheckColumnCount(option, path, option.Count, kFlagsColCnt))
        return;
    Parse_BoolExpr(option, node);
    if (!option.Element) {
        Report(path + kNullXnode);
        return;
    }
    document_->ReadRecordTable(option.Element, "flag", option.ColumnProperties);
    const std::vector<std::string> captions = SplitCaptions(option);

    for (const auto& [name, properties] : option.ColumnProperties) {
        TBitItem* counted = CountedColumn(option, path, name, properties, captions);
        if (!counted)
            continue;
        TBitItem& column = *counted;

        const std::string& polarityText = Property(properties, "polarity");
        // Without a polarity the column keeps only its name and caption; its state and store
        // fields are not set.
        if (polarityText.empty())
            continue;
        const std::int32_t polarity = ParseDescNumber(polarityText);
        if (polarity != 0 && polarity != 1) {
            Report(path + kInvalidPolarity);
            continue;
        }
        column.State = polarity;

        const std::string flagPrefix = path + ".flag[" + name;
        const std::string store = Trimmed(Property(properties, "store"));
        std::vector<std::string> items = store.empty() ? std::vector<std::string>() : Split(store, ",");
        // A store needs 4 to 6 comma-separated items: address, mask, shift, default, then an
        // optional show text and an optional lock text. For example, "16,15,4,1" sets Address 16,
        // Mask 15, Shift 4 and Default 1, with ShowText "show".
        if (!items.empty() && (items.size() < 4 || items.size() > 6)) {
            Report(flagPrefix + kStoreInvalidFormat + store);
            items.clear();
        }
        // With a missing or rejected store the column is marked unused: State and Address become
        // -1. This overrides the polarity just set.
        if (items.empty()) {
            column.State = -1;
            column.Address = -1;
            column.Mask = 0;
            column.Shift = 0;
            column.Default = 0;
            continue;
        }
        for (std::string& item : items)
            item = Trimmed(item);
        for (std::size_t i = 0; i < 4; ++i) {
            const std::int32_t value = ParseDescNumber(items[i]);
            // A negative or non-numeric item is reported and its field keeps its earlier value;
            // the remaining items are still read.
            if (value < 0) {
                Report(flagPrefix + "].store[" + std::to_string(i) + kNotNumerical + items[i] + ")");
                continue;
            }
            if (i == kShiftItem && !IsShift(value)) {
                Report(flagPrefix + "].store[" + std::to_string(i) + kShiftOutOfRange + items[i] + ")");
                continue;
            }
            StoreField(column, i) = value;
        }
        column.ShowText = items.size() >= 5 ? items[4] : "show";
        // Only a six-item store, one that has a lock text, is traced.
        if (items.size() == 6) {
            column.LockText = items[5];
            // snprintf truncates the trace line to fit the 512-byte buffer.
            char line[512];
            std::snprintf(line, sizeof line, kTraceFormat, name.c_str(), column.Address, column.Mask, column.Shift,
                          column.Default, column.ShowText.c_str(), column.LockText.c_str());
            ScratchText = line;
            DbgPrint(0, ScratchText);
        }
    }
}

// "flag": the columns in three "|"-separated lists.

void TXf_Grid::Parse_FlagType(TGridOptionItem& option, TTreeStream& node)
{
    const std::string path = node.GetPath();
    option.Columns.clear();
    const std::vector<std::string> checked = Split(option.BitChecked, "|");
    const std::vector<std::string> list = Split(option.BitList, "|");
    const std::vector<std::string> stores = Split(option.BitStore, "|");
    // A count mismatch is reported but parsing goes on. The number of columns follows bit.checked;
    // list and store entries beyond it are ignored, and columns without one keep their defaults.
    if (checked.size() != list.size())
        Report(path + kCheckedListCount);
    if (stores.size() != list.size())
        Report(path + kListStoreCount);

    option.Count = static_cast<std::int32_t>(checked.size());
    option.Columns.resize(checked.size());
    for (std::size_t j = 0; j < checked.size(); ++j) {
        TBitItem& column = option.Columns[j];
        column.State = ParseDescNumber(checked[j]);
        // A checked value other than 0 or 1 is reported but still stored as the state.
        if (column.State != 0 && column.State != 1)
            Report(path + ".bit.checked[" + std::to_string(j) + kInvalidChecked);
    }
    for (std::size_t k = 0; k < list.size() && k < option.Columns.size(); ++k) {
        const std::string prefix = path + ".bit.List[" + std::to_string(k);
        // Each list entry is "index:name". For example, "3:Mute" gives ColumnIndex 3 and the name
        // and text "Mute". The name is set even when the index is rejected.
        const auto colon = list[k].find(':');
        if (colon == std::string::npos) {
            Report(prefix + kBitListFormat1);
            continue;
        }
        TBitItem& column = option.Columns[k];
        column.Name = list[k].substr(colon + 1);
        column.Text = column.Name;
        const std::int32_t index = ParseDescNumber(std::string_view(list[k]).substr(0, colon));
        if (index < 0)
            Report(prefix + kBitListFormat2);
        else
            column.ColumnIndex = index;
    }
    for (std::size_t m = 0; m < stores.size() && m < option.Columns.size(); ++m) {
        const std::string prefix = path + ".store[" + std::to_string(m);
        const std::vector<std::string> items = Split(stores[m], ", \n");
        // A store that does not split into exactly four items is reported, and that column's store
        // fields stay unset.
        if (items.size() != 4) {
            Report(prefix + kShouldBe4Items);
            continue;
        }
        TBitItem& column = option.Columns[m];
        for (std::size_t i = 0; i < items.size(); ++i) {
            const std::string item = Trimmed(items[i]);
            const std::int32_t value = ParseDescNumber(item);
            if (value < 0) {
                Report(prefix + "][" + std::to_string(i) + kFlagNotNumerical + item);
                continue;
            }
            if (i == kShiftItem && !IsShift(value)) {
                Report(prefix + "][" + std::to_string(i) + kFlagShiftOutOfRange + item);
                continue;
            }
            StoreField(column, i) = value;
        }
    }
    if (option.ColumnCaptions.empty())
        return;
    const std::vector<std::string> captions = Split(option.ColumnCaptions, "|");
    // Captions replace the texts only when their count equals the number of columns. Otherwise the
    // mismatch is reported and the texts keep the names from bit.list.
    if (captions.size() != option.Columns.size()) {
        Report(path + kCaptionCount);
        return;
    }
    for (std::size_t l = 0; l < captions.size(); ++l)
        option.Columns[l].Text = captions[l];
}
