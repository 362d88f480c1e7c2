// The "radio_group" options: choice columns in named groups, each group writing one header byte.

#include "appmodel/Xf_grid.h"

#include "appmodel/Xf_utils.h"
#include "appmodel/detail/Xf_grid_messages.h"
#include "appmodel/detail/Xf_gridtext.h"
#include "core/Treestream.h"
#include "core/Utilities.h"
#include "expr/Dbgflags.h"
#include "platform/TextCase.h"

#include <algorithm>

using gridtext::Property;
using gridtext::Split;
using gridtext::Trimmed;
using namespace gridmsg;

namespace {

// The bind text must split into exactly three words: group name, the column's index in that group,
// and a show word. For example, mode,2,show gives BindName mode, GroupIndex 2 and a shown column.
constexpr std::size_t kBindParts = 3;

// Message for a group property that failed to parse: the group's path, the fixed head, the
// property name, then the fixed tail.
std::string InvalidWord(const std::string& prefix, const char* word)
{
    return prefix + kInvalidHead + word + kInvalidTail;
}

} // namespace

// Parses one radio_group option. Group records are read first, then the flag records become
// columns, each tied to a group by name and index. A failed column-count check or a missing
// element ends the parse before anything is read.
void TXf_Grid::Parse_RadioGroupType(TGridOptionItem& option, TTreeStream& node)
{
    const std::string path = node.GetPath();
    if (!CheckColumnCount(option, path, option.Count, kColCnt))
        return;
    if (!option.Element) {
        Report(path + kNullXnode);
        return;
    }
    Parse_BoolExpr(option, node);
    Parse_RadioGroups(option, node);
    document_->ReadRecordTable(option.Element, "flag", option.ColumnProperties);
    const std::vector<std::string> captions = SplitCaptions(option);

    for (const auto& [name, properties] : option.ColumnProperties) {
        // A null result means the column is skipped, and it gets none of the bind fields set
        // below.
        TBitItem* counted = CountedColumn(option, path, name, properties, captions);
        if (!counted)
            continue;
        TBitItem& column = *counted;

        const std::string prefix = path + ".flag[" + name;
        const std::string bind = Trimmed(Property(properties, "bind"));
        const std::vector<std::string> parts = Split(bind, " ,");
        // Only a non-empty bind of the wrong shape is reported. An empty bind falls through
        // silently to the unbound case.
        if (!bind.empty() && parts.size() != kBindParts)
            Report(prefix + kBindFormat9 + bind);
        if (parts.size() != kBindParts) {
            column.BoundFlag = false;
            column.ShowFlag = false;
            column.Default = 0;
            continue;
        }
        column.BoundFlag = true;
        column.BindType = "group";
        column.BindName = parts[0];
        column.State = 1;
        // GroupIndex must be positive. A value of 0 or less is reported, and the column stays
        // bound with its show word left unset by this pass.
        column.GroupIndex = ParseDescNumber(parts[1]);
        if (column.GroupIndex <= 0) {
            Report(kIndexInGroupId, prefix + kIndexInGroup);
            continue;
        }
        // The word is case-folded, and only show sets ShowFlag. Any other word, such as a named
        // condition, stays in ShowText for IsColumnShown to resolve when the cell is drawn.
        column.ShowText = platform::FoldCase(parts[2]);
        column.ShowFlag = column.ShowText == "show";
    }
}

// Rebuilds option.Groups from the group records. For each group it reads item count, default,
// selection rules, maximum and value store. One expression evaluator over the value tree serves
// every group's value store.
void TXf_Grid::Parse_RadioGroups(TGridOptionItem& option, TTreeStream& node)
{
    const std::string path = node.GetPath();
    const auto records = ReadNamedRecords(option, "group", option.GroupRecords, path + kNonameGroup, kNonameGroupId);
    option.Groups.clear();
    TDynaExpr expr;
    expr.SetSymbolTree(ValueTreeRoot);

    for (const auto& [name, record] : records) {
        const std::string prefix = path + "." + name;
        // The entry is created before any check. A group that fails one therefore stays in the map
        // with no store items, and SaveToROM_RadioGroupType later throws on it.
        TRadioGroupObject& group = option.Groups[name];
        group.Name = name;
        group.ItemCount = ParseDescNumber(Property(record, "item_count"));
        // A negative item count, default or maximum is reported. ItemCount is then forced to 0,
        // and the group's remaining properties are not read.
        if (group.ItemCount < 0) {
            group.ItemCount = 0;
            Report(kItemCountId, InvalidWord(prefix, "item_count"));
            continue;
        }
        group.Default = ParseDescNumber(Property(record, "default"));
        if (group.Default < 0) {
            group.ItemCount = 0;
            Report(kDefaultId, InvalidWord(prefix, "default"));
            continue;
        }
        group.AllowNoSelection = platform::SameTextIgnoreCase(Property(record, "allow_no_selection"), "true");
        group.ForbiddenValues.clear();
        for (const std::string& piece : Split(Property(record, "forbidden_values"), ",")) {
            std::string value = Trimmed(piece);
            if (!value.empty())
                group.ForbiddenValues.push_back(std::move(value));
        }
        group.MaxValue = ParseDescNumber(Property(record, "max_value"));
        if (group.MaxValue < 0) {
            group.ItemCount = 0;
            Report(kMaxValueId, InvalidWord(prefix, "max_value"));
            continue;
        }
        group.PostSelectEventText = Property(record, "post_select_event");
        group.ValueStoreText = Property(record, "value_store");
        const std::vector<std::string> pieces = Split(group.ValueStoreText, "|");
        // Each |-separated piece is one item, so item_count 3 needs three pieces, such as
        // 0:10,1|1:10,2|2:10,4. A mismatch skips both the value store and the post-select events.
        if (static_cast<std::int32_t>(pieces.size()) != group.ItemCount) {
            Report(kValueStoreCountId, prefix + kValueStoreCount);
            continue;
        }
        Parse_RadioValueStore(group, prefix, pieces, expr);
        if (!group.PostSelectEventText.empty())
            Parse_RadioPostSelectEvents(option, prefix, group.PostSelectEventText);
    }
}

// Turns pieces of the form selection:address,byte into store items, each holding one write of the
// byte to that address. Bad pieces are reported and skipped, so StoreItems can end up shorter than
// pieces.
void TXf_Grid::Parse_RadioValueStore(TRadioGroupObject& group, const std::string& prefix, const std::vector<std::string>& pieces,
                                     TDynaExpr& expr)
{
    group.StoreItems.clear();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::string entryPrefix = prefix + ".value_store[" + std::to_string(i);
        const auto colon = pieces[i].find(':');
        if (colon == std::string::npos) {
            Report(kStoreFormat6Id, entryPrefix + kStoreFormat6);
            continue;
        }
        // The piece 2:16,3 gives selection 2, rest 16,3, address 16 and byte value 3.
        const std::string selection = Trimmed(std::string_view(pieces[i]).substr(0, colon));
        const std::int32_t value = ParseDescNumber(selection);
        const std::string rest = pieces[i].substr(colon + 1);
        // A selection must lie in 0..MaxValue; with max_value 3, a piece for selection 4 is
        // rejected. A repeated selection keeps its first piece.
        if (value < 0 || value > group.MaxValue) {
            Report(kSelValueId, entryPrefix + kSelValueAboveMax);
            continue;
        }
        const bool redefined = std::any_of(group.StoreItems.begin(), group.StoreItems.end(),
                                           [value](const T2DimStoreItem& item) { return item.SelValue == value; });
        if (redefined) {
            Report(kRedefinedId, entryPrefix + "](" + selection + kRedefined);
            continue;
        }
        const std::vector<std::string> parts = Split(rest, ",");
        if (parts.size() != 2) {
            Report(kStoreFormat7Id, entryPrefix + "](" + selection + kStoreFormat7);
            continue;
        }
        const std::int32_t address = ParseDescNumber(Trimmed(parts[0]));
        if (address < 0) {
            Report(entryPrefix + "](" + selection + kStoreAddress);
            continue;
        }
        // The byte is an expression evaluated now against the value tree. It is not range-checked
        // here; packing writes it under a 0xFF mask.
        const std::int32_t byteValue = expr.EvalPlainIntExpr(dv::sstr(Trimmed(parts[1])));
        group.StoreItems.push_back({{{address, byteValue}}, rest, value});
    }
}

// Checks post-select event text without storing anything. An entry n:handler passes when n lies in
// 0..option.Count-1, and *:handler names the default handler. Once a non-empty default has been
// seen, any later * entry is reported, so 0:a|*:b|*:c reports the third. An entry without a colon
// has an empty key and is reported.
void TXf_Grid::Parse_RadioPostSelectEvents(const TGridOptionItem& option, const std::string& prefix, const std::string& text)
{
    bool haveDefaultHandler = false;
    for (const std::string& piece : Split(text, "|")) {
        const std::string entry = Trimmed(piece);
        const auto colon = entry.find(':');
        const bool hasColon = colon != std::string::npos;
        const std::string key = hasColon ? Trimmed(entry.substr(0, colon)) : std::string();
        const std::string rest = hasColon ? entry.substr(colon + 1) : entry;
        const std::int32_t selection = ParseDescNumber(key);
        if (hasColon && selection >= 0 && selection < option.Count)
            continue;
        if (key != "*") {
            Report(prefix + kPostSelectInvalid + rest);
            continue;
        }
        if (haveDefaultHandler)
            Report(kDefaultHandlerHead + prefix + kDefaultHandlerTail);
        else if (!Trimmed(rest).empty())
            haveDefaultHandler = true;
    }
}
