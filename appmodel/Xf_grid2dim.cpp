// The "2dim" options: columns bound to lists of choices or to number ranges.

#include "appmodel/Xf_grid.h"

#include "appmodel/detail/Xf_grid_messages.h"
#include "appmodel/detail/Xf_gridtext.h"
#include "appmodel/Xf_utils.h"
#include "core/Msgbook.h"
#include "core/Treestream.h"
#include "core/Utilities.h"
#include "platform/TextCase.h"

using gridtext::Property;
using gridtext::Split;
using gridtext::Trimmed;
using namespace gridmsg;

namespace {

// A list bind has five pieces (type, list name, shift, default, show text) or six with a trailing
// lock text; e.g. "list,speed,4,1,show" binds list speed at shift 4 with default 1.
constexpr std::size_t kListPieces = 5;
constexpr std::size_t kListPiecesWithLock = 6;
// A range bind has seven pieces: type, range name, address, mask, shift, default and show text;
// piece 4 is the shift, which must not exceed 31.
constexpr std::size_t kRangePieces = 7;
constexpr std::size_t kRangeShiftPiece = 4;

// Decimal form of an index for the bracketed positions in report paths.
std::string Text(std::size_t number)
{
    return std::to_string(number);
}

} // namespace

// Sizes the columns before anything else, so an option with bad flags still has MaxCol + 1 column
// slots; e.g. Count 8 with MaxCol -1 gives MaxCol 7 and eight columns. Lists and ranges are read
// before the <flag> records, and a flag whose "col" is empty leaves its slot unset without a
// report.
void TXf_Grid::Parse_2DimType(TGridOptionItem& option, TTreeStream& node)
{
    const std::string path = node.GetPath();
    if (!CheckColumnCount(option, path, option.Count, kColCnt))
        return;
    // A negative MaxCol defaults to the last counted column.
    if (option.MaxCol < 0)
        option.MaxCol = option.Count - 1;
    // Above the limit the option keeps no columns at all, so nothing later indexes them.
    if (option.MaxCol > MaxCount) {
        option.Columns.clear();
        Report(path + kMaxColTooLarge);
        return;
    }
    option.Columns.resize(static_cast<std::size_t>(option.MaxCol) + 1);
    // The columns exist even when the element is missing; only the reading below it is skipped.
    if (!option.Element) {
        Report(path + kNullXnode);
        return;
    }
    Parse_BoolExpr(option, node);
    Parse_2DimList(option, node);
    Parse_2DimRange(option, node);
    document_->ReadRecordTable(option.Element, "flag", option.ColumnProperties);
    const std::vector<std::string> captions = SplitCaptions(option);

    for (const auto& [name, properties] : option.ColumnProperties) {
        if (name.empty()) {
            Report(path + kNullColumnName);
            continue;
        }
        const std::string col = Trimmed(Property(properties, "col"));
        if (col.empty())
            continue;
        // A negative result, which covers text that is not a number, is reported with the text as
        // written.
        const std::int32_t index = ParseDescNumber(col);
        if (index < 0) {
            Report(path + kDimInvalidColIdx + col);
            continue;
        }
        // The index must fit the columns sized above, 0 to MaxCol.
        if (index > option.MaxCol) {
            Report(path + kColIdxAboveMax + col);
            continue;
        }
        // Flags are visited in name order, since the property tables are a map keyed by name.
        TBitItem& column = SetUpColumn(option, index, name, captions);
        Parse_2DimBind(path, name, column, Trimmed(Property(properties, "bind")));
    }
}

// Fills the column's binding from its comma-separated bind text; a wrong piece count is reported
// and leaves the column unbound, and a bad numeric piece is reported and leaves that field as it
// was.
void TXf_Grid::Parse_2DimBind(const std::string& path, const std::string& flagName, TBitItem& column,
                              const std::string& bindText)
{
    const std::vector<std::string> pieces = Split(bindText, ",");
    // No bind pieces: the column stays unbound, hidden and defaults to 0.
    if (pieces.empty()) {
        column.BoundFlag = false;
        column.ShowFlag = false;
        column.Default = 0;
        return;
    }
    // Messages name the flag as path.flag[name, with the rest of the bracket added by each
    // message.
    const std::string prefix = path + ".flag[" + flagName;
    column.BoundFlag = true;
    column.BindType = pieces[0];
    if (pieces.size() > 1)
        column.BindName = pieces[1];

    const bool isList = column.BindType == "list";
    const bool isRange = column.BindType == "range";
    const bool listForm = isList && (pieces.size() == kListPieces || pieces.size() == kListPiecesWithLock);
    const bool rangeForm = isRange && pieces.size() == kRangePieces;
    // A list or range with the wrong piece count gets its format line here and the bind type line
    // below, two log lines in all.
    if (isList && !listForm)
        Report(kListFormat + prefix + kBindFormat8 + bindText);
    if (isRange && !rangeForm)
        Report(kRangeFormat + prefix + kBindFormat9 + bindText);
    if (!listForm && !rangeForm) {
        Report(prefix + kBindTypeHead + column.BindType + kBindTypeTail);
        column.BoundFlag = false;
        return;
    }

    // Marks the column as bound, per the State convention of TBitItem.
    column.State = 1;
    // Numeric pieces: list form shift and default; range form address, mask, shift and default.
    const std::size_t last = listForm ? 3 : 5;
    for (std::size_t position = 2; position <= last; ++position) {
        const std::string piece = Trimmed(pieces[position]);
        const std::int32_t value = ParseDescNumber(piece);
        if (value < 0) {
            Report(prefix + "].bind[" + Text(position) + kNotNumerical + piece + ")");
            continue;
        }
        // Only range shifts are limited; e.g. "range,r,12,3,40,0,show" reports piece 4 and leaves
        // the shift as it was.
        if (rangeForm && position == kRangeShiftPiece && value > 31) {
            Report(prefix + "].bind[" + Text(position) + kShiftOutOfRange + piece + ")");
            continue;
        }
        if (listForm)
            (position == 2 ? column.Shift : column.Default) = value;
        else if (position == 2)
            column.Address = value;
        else if (position == 3)
            column.Mask = value;
        else if (position == 4)
            column.Shift = value;
        else
            column.Default = value;
    }
    if (listForm) {
        // List show texts are compared after case folding, so "Show" also shows the column.
        column.ShowText = platform::FoldCase(pieces[4]);
        column.ShowFlag = column.ShowText == "show";
        column.LockText = pieces.size() == kListPiecesWithLock ? pieces[5] : std::string();
        return;
    }
    // For ranges ShowFlag is set only by a show text of exactly "show".
    column.ShowText = pieces[6];
    column.ShowFlag = column.ShowText == "show";
}

// Rebuilds Ranges from the named <range> records. Every named record gets an entry, and one that
// fails a check stays {0, 0}; only the first failing check is reported, e.g. min 5 with max 3
// reports min above max.
void TXf_Grid::Parse_2DimRange(TGridOptionItem& option, TTreeStream& node)
{
    const std::string path = node.GetPath();
    const auto records = ReadNamedRecords(option, "range", option.RecordTable, path + kNonameList);
    option.Ranges.clear();
    for (const auto& [name, record] : records) {
        T2DimRangeObject& range = option.Ranges[name];
        const std::int32_t max = ParseDescNumber(Property(record, "max"));
        const std::int32_t min = ParseDescNumber(Property(record, "min"));
        const std::string prefix = path + "." + name;
        if (max < 0)
            Report(prefix + kRangeMaxInvalid);
        else if (min < 0)
            Report(prefix + kRangeMinInvalid);
        else if (min > max)
            Report(prefix + kRangeMinAboveMax);
        else
            range = {max, min};
    }
}

// Rebuilds Lists from the named <list> records. Each list is checked field by field in the order
// below, and the first failing check reports and ends that list, leaving its later fields empty.
void TXf_Grid::Parse_2DimList(TGridOptionItem& option, TTreeStream& node)
{
    const std::string path = node.GetPath();
    const auto records = ReadNamedRecords(option, "list", option.RecordTable, path + kNonameList);
    const std::string key = OptionKey(option.Element);
    // Message-book texts keyed by the option key and list name replace the record's xsl; records
    // iterates this same table, so the list loop below reads the replaced values.
    for (auto& [name, record] : option.RecordTable) {
        const std::string xsl = MsgText(key + "." + name, "");
        if (!xsl.empty())
            record["xsl"] = xsl;
    }
    option.Lists.clear();

    for (const auto& [name, record] : records) {
        const std::string prefix = path + "." + name;
        T2DimListObject& list = option.Lists[name];
        list.Name = name;
        const std::int32_t count = ParseDescNumber(Property(record, "count"));
        // An invalid count leaves the list with no items, though the lists map still holds it by
        // name.
        if (count < 0 || count > MaxCount) {
            list.ItemCount = 0;
            Report(prefix + kInvalidItemCount);
            continue;
        }
        list.ItemCount = count;
        list.SelectItems.resize(static_cast<std::size_t>(count));
        const std::size_t itemCount = list.SelectItems.size();

        list.ColorsText = Property(record, "colors");
        // Colors, when given, need one "|" entry per item; e.g. count 3 with "red|green" stops the
        // list.
        if (!list.ColorsText.empty()) {
            const std::vector<std::string> colors = Split(list.ColorsText, "|");
            if (colors.size() != itemCount) {
                Report(prefix + kColorsCount);
                continue;
            }
            for (std::size_t j = 0; j < itemCount; ++j)
                list.SelectItems[j].Color = ParseColor(colors[j]);
        }

        list.PostSelectText = Property(record, "post_select_event");
        // Each post-select entry is "index:statements" with index below the item count; an entry
        // without a colon or with a bad index is reported with its statement text.
        for (const std::string& piece : Split(list.PostSelectText, "|")) {
            const std::string entry = Trimmed(piece);
            const auto colon = entry.find(':');
            const std::string rest = colon == std::string::npos ? entry : entry.substr(colon + 1);
            const std::int32_t position = colon == std::string::npos ? -1 : ParseDescNumber(Trimmed(entry.substr(0, colon)));
            if (position < 0 || static_cast<std::size_t>(position) >= itemCount) {
                Report(prefix + kPostSelectInvalid + rest);
                continue;
            }
            list.SelectItems[static_cast<std::size_t>(position)].PostSelectStatements = Trimmed(rest);
        }

        list.SelectText = Property(record, "select");
        const std::vector<std::string> selects = Split(list.SelectText, "|");
        // At least count - 1 select entries are needed; e.g. count 4 accepts three, and the fourth
        // item then keeps Value -1 and empty text.
        if (static_cast<std::int32_t>(selects.size()) < count - 1) {
            Report(prefix + kSelectTooShort);
            continue;
        }
        list.XslText = Property(record, "xsl");
        const std::vector<std::string> displays = Split(list.XslText, "|");
        if (!list.XslText.empty() && displays.size() != itemCount) {
            Report(prefix + kXslCount);
            continue;
        }
        // Entries fill items by position; the number before the colon is the item's value, which
        // must lie in 0 to count - 1 but need not equal the position.
        for (std::size_t i = 0; i < selects.size(); ++i) {
            const auto colon = selects[i].find(':');
            if (colon == std::string::npos) {
                Report(prefix + ".select[" + Text(i) + kSelectFormat3);
                continue;
            }
            const std::int32_t value = ParseDescNumber(std::string_view(selects[i]).substr(0, colon));
            if (value < 0 || value >= count) {
                Report(prefix + ".select[" + Text(i) + kSelectFormat4);
                continue;
            }
            // Entries beyond the item count have no item to fill.
            if (i >= itemCount)
                continue;
            T2DimListItem& item = list.SelectItems[i];
            item.Text = selects[i].substr(colon + 1);
            // Without xsl texts an item displays its select text.
            item.DisplayText = displays.empty() ? item.Text : displays[i];
            item.Value = value;
        }

        list.StoreText = Property(record, "store");
        const std::vector<std::string> stores = Split(list.StoreText, "|");
        // Store entries must match the item count exactly.
        if (stores.size() != itemCount) {
            Report(prefix + kDimStoreCount);
            continue;
        }
        Parse_2DimStore(list, prefix, stores);
    }
}

// Places each "selection:ops" entry at the index its selection names rather than at its position,
// so entries may come in any order; e.g. "1: 10,1 11,0" makes item 1 write 1 at address 10 and 0
// at address 11.
void TXf_Grid::Parse_2DimStore(T2DimListObject& list, const std::string& prefix, const std::vector<std::string>& entries)
{
    list.StoreItems.assign(entries.size(), T2DimStoreItem());
    for (std::size_t m = 0; m < entries.size(); ++m) {
        const std::string entryPrefix = prefix + ".store[" + Text(m);
        const auto colon = entries[m].find(':');
        if (colon == std::string::npos) {
            Report(entryPrefix + kStoreFormat5);
            continue;
        }
        const std::int32_t selection = ParseDescNumber(Trimmed(std::string_view(entries[m]).substr(0, colon)));
        if (selection < 0 || static_cast<std::size_t>(selection) >= list.StoreItems.size()) {
            Report(entryPrefix + kSelValueOutOfRange);
            continue;
        }
        T2DimStoreItem& item = list.StoreItems[static_cast<std::size_t>(selection)];
        // A repeated selection is reported yet still overwrites the earlier entry, so the later
        // one wins.
        if (item.SelValue >= 0)
            Report(entryPrefix + kSelValueDuplicated);
        item.Text = entries[m].substr(colon + 1);
        item.SelValue = selection;
        item.OpList.clear();
        const std::vector<std::string> tokens = Split(item.Text, ", \n\t");
        // Tokens are split on commas and white space and must pair up as address and value; an odd
        // count leaves the item with its text and selection but no writes.
        if (tokens.size() % 2 != 0) {
            Report(entryPrefix + kOpListNotEven);
            continue;
        }
        for (std::size_t i = 0; i < tokens.size(); i += 2) {
            const T2DimBitOp op{ParseDescNumber(tokens[i]), ParseDescNumber(tokens[i + 1])};
            // Bad addresses or values are reported but the pair is still kept; message indexes
            // count tokens, not pairs.
            if (op.Address < 0)
                Report(entryPrefix + "].OpList.items[" + Text(i) + kInvalidAddress);
            if (op.Value != 0 && op.Value != 1)
                Report(entryPrefix + "].OpList.items[" + Text(i + 1) + kInvalidBitValue);
            item.OpList.push_back(op);
        }
    }
}
