// Grid values: defaults, range checks, fill patterns and packing into the image header.

#include "appmodel/Xf_grid.h"

#include "appmodel/Xf_utils.h"
#include "appmodel/detail/Xf_grid_messages.h"
#include "appmodel/detail/Xf_gridtext.h"
#include "core/Debugger.h"
#include "core/ITwHeaderStore.h"
#include "core/Treestream.h"
#include "core/Utilities.h"
#include "platform/Error.h"

#include <climits>
#include <utility>

using gridtext::Split;
using gridtext::Trimmed;
using namespace gridmsg;

namespace {

// A radio group's byte is written whole, at shift 0 under this mask.
constexpr std::uint64_t kRadioByteMask = 0xFF;

std::uint64_t FieldMask(std::int32_t mask)
{
    // The mask is reinterpreted as unsigned 32-bit before widening, so -1 becomes 0xFFFFFFFF and
    // never 64 set bits.
    return static_cast<std::uint32_t>(mask);
}

bool HasColumnValues(const std::string& type)
{
    return type == "flag" || type == "flags" || type == "2dim";
}

} // namespace

// Entries are separated by ; and hold four comma-separated non-negative numbers. A bad entry, such
// as 1,2,-3,4 or one with three numbers, is reported, and its slot stays as resize left it,
// keeping one slot per entry.
void TXf_Grid::Parse_FillDefaultValues(TGridOptionItem& option, TTreeStream& node)
{
    option.FillDefaults.clear();
    if (option.FillDefaultValuesText.empty())
        return;
    const std::vector<std::string> entries = Split(option.FillDefaultValuesText, ";");
    option.FillDefaults.resize(entries.size());
    for (std::size_t j = 0; j < entries.size(); ++j) {
        const std::string entry = Trimmed(entries[j]);
        const std::vector<std::string> items = Split(entry, ",");
        std::int32_t numbers[4] = {-1, -1, -1, -1};
        bool valid = items.size() == 4;
        for (std::size_t i = 0; valid && i < 4; ++i) {
            numbers[i] = ParseDescNumber(Trimmed(items[i]));
            valid = numbers[i] >= 0;
        }
        if (!valid) {
            Report(node.GetPath() + kFillInvalidHead + entry + kFillInvalidTail);
            continue;
        }
        option.FillDefaults[j] = {numbers[0], numbers[1], numbers[2], numbers[3]};
    }
}

// Defaults and checks.

void TXf_Grid::LoadDefault_Grid(TTreeStream& gridNode)
{
    // Every option gets its node. An unknown type throws after earlier options' defaults are
    // already written.
    for (const TGridOptionItem& option : Options) {
        TTreeStream& optionNode = gridNode.FindOrCreate(option.Name);
        if (HasColumnValues(option.Type))
            LoadDefault_Columns(option, optionNode);
        else if (option.Type == "radio_group")
            LoadDefault_RadioGroupType(option, optionNode);
        else
            throw tw::Error(kDefaultNotReadyHead + option.Type + kNotReadyTail);
    }
}

void TXf_Grid::LoadDefault_Columns(const TGridOptionItem& option, TTreeStream& optionNode)
{
    for (const TBitItem& column : option.Columns)
        optionNode.SetInt(column.Name, column.Default);
}

void TXf_Grid::LoadDefault_RadioGroupType(const TGridOptionItem& option, TTreeStream& optionNode)
{
    // A radio option stores one value per group: its default index, under the group name plus
    // kIndexSuffix.
    for (const auto& [name, group] : option.Groups)
        optionNode.SetInt(name + kIndexSuffix, group.Default);
}

void TXf_Grid::CheckValues_Grid(TTreeStream& gridNode)
{
    for (const TGridOptionItem& option : Options) {
        TTreeStream& optionNode = gridNode.FindOrCreate(option.Name);
        if (option.Type == "flags")
            CheckValues_FlagsType(option, optionNode);
    }
}

void TXf_Grid::CheckValues_FlagsType(const TGridOptionItem& option, TTreeStream& optionNode)
{
    for (const TBitItem& column : option.Columns) {
        // Values above Mask are logged and reset to the default. A missing value reads as
        // INT32_MAX, so it is reset too unless Mask is INT32_MAX. With Mask 3, a stored 5 is
        // reset.
        const std::int32_t value = optionNode.GetInt(column.Name, INT32_MAX);
        if (value <= column.Mask)
            continue;
        DbgMon().Printf(kCheckFormat, optionNode.GetWinPath().c_str(), value, column.Default);
        optionNode.SetInt(column.Name, column.Default);
    }
}

// Packing.

void TXf_Grid::SaveToROM_Grid(ITwHeaderStore& header, TTreeStream& gridNode, int pass)
{
    // Pass 1 writes only the fill patterns; any other pass packs option values.
    if (pass == 1) {
        for (const TGridOptionItem& option : Options)
            SaveToROM_FillDefault(header, option);
        return;
    }
    for (TGridOptionItem& option : Options) {
        const TTreeStream* optionNode = gridNode.FindChild(option.Name);
        // A missing option node is logged and the option skipped; the grid table's SaveToROM
        // appends this log.
        if (!optionNode) {
            ScratchText = kOptionNotFoundHead + option.Name + kOptionNotFoundTail;
            Log.Add(ScratchText);
            continue;
        }
        if (option.Type == "flag" || option.Type == "flags")
            SaveToROM_FlagsType(header, option, *optionNode);
        else if (option.Type == "2dim")
            SaveToROM_2DimType(header, option, *optionNode);
        else if (option.Type == "radio_group")
            SaveToROM_RadioGroupType(header, option, *optionNode);
        else
            throw tw::Error(kPackNotReadyHead + option.Type + kNotReadyTail);
    }
}

void TXf_Grid::SaveToROM_FillDefault(ITwHeaderStore& header, const TGridOptionItem& option)
{
    for (const TGoiFillDefault& fill : option.FillDefaults) {
        std::int32_t from = fill.FromAddress;
        std::int32_t to = fill.ToAddress;
        // Entries with a negative address or zero mask are skipped. A reversed range such as
        // 20..10 is walked as 10..20.
        if (from < 0 || to < 0 || fill.Mask == 0)
            continue;
        if (to < from)
            std::swap(from, to);
        // The first address past the header is stored (and refused by the header) only once.
        for (std::int32_t address = from; address <= to; ++address) {
            header.SaveToROM_StoreNode(address, 0, static_cast<std::uint32_t>(fill.Value), FieldMask(fill.Mask));
            if (address >= HeaderSize)
                break;
        }
    }
}

void TXf_Grid::SaveToROM_FlagsType(ITwHeaderStore& header, const TGridOptionItem& option, const TTreeStream& optionNode)
{
    // Only the first Count columns are packed, and a negative Count packs none; 8 columns with
    // Count 5 pack five.
    const std::size_t count = std::min(option.Columns.size(), static_cast<std::size_t>(std::max(option.Count, 0)));
    for (std::size_t i = 0; i < count; ++i) {
        const TBitItem& column = option.Columns[i];
        // A negative State marks a column that is never packed, just as the status methods treat
        // it as absent.
        if (column.State < 0)
            continue;
        const std::int32_t value = optionNode.GetInt(column.Name, column.Default);
        header.SetStoreLabel(option.Name + "." + column.Name);
        header.SaveToROM_StoreNode(column.Address, column.Shift, static_cast<std::uint32_t>(value), FieldMask(column.Mask));
    }
}

void TXf_Grid::SaveToROM_2DimType(ITwHeaderStore& header, TGridOptionItem& option, const TTreeStream& optionNode)
{
    // Unbound columns are skipped. A range bind packs the whole value under the column mask, and a
    // list bind writes the chosen item's bit operations.
    for (const TBitItem& column : option.Columns) {
        if (!column.BoundFlag)
            continue;
        const std::int32_t value = optionNode.GetInt(column.Name, column.Default);
        if (column.BindType == "range") {
            header.SetStoreLabel(option.Name + "." + column.Name);
            header.SaveToROM_StoreNode(column.Address, column.Shift, static_cast<std::uint32_t>(value), FieldMask(column.Mask));
            continue;
        }
        if (column.BindType != "list")
            throw tw::Error(kBindNotReadyHead + column.BindType + kNotReadyTail);
        const T2DimListObject& list = option.Lists[column.BindName];
        const auto itemCount = static_cast<std::size_t>(list.ItemCount);
        // The list needs a non-zero ItemCount and exactly that many select and store items;
        // otherwise the column is reported and skipped.
        if (list.ItemCount == 0 || list.SelectItems.size() != itemCount || list.StoreItems.size() != itemCount) {
            Report(kListStoreViolation);
            continue;
        }
        SaveToROM_2DimList(header, list, value, column.Shift);
    }
}

// Picks the store item, among the first ItemCount, whose SelValue equals the stored value. Each of
// its operations is written as one bit, value 0 or 1 under mask 1 at the column's shift; with
// shift 3, an op for address 40 and value 1 stores 1 at address 40, shift 3.
void TXf_Grid::SaveToROM_2DimList(ITwHeaderStore& header, const T2DimListObject& list, std::int32_t value, std::int32_t shift)
{
    const T2DimStoreItem* selected = nullptr;
    for (std::size_t i = 0; i < static_cast<std::size_t>(list.ItemCount) && i < list.StoreItems.size(); ++i) {
        if (list.StoreItems[i].SelValue == value) {
            selected = &list.StoreItems[i];
            break;
        }
    }
    if (!selected) {
        Report(kListValueNotFound);
        return;
    }
    // Shifts are limited to 0..31, the bit positions of the 32-bit values given to the header.
    if (shift < 0 || shift > 31) {
        Report(kListShiftOutOfRange);
        return;
    }
    for (std::size_t i = 0; i < selected->OpList.size(); ++i) {
        const T2DimBitOp& op = selected->OpList[i];
        // An op with any other value is reported and skipped, but the item's remaining ops are
        // still written.
        if (op.Value != 0 && op.Value != 1) {
            Report(kListOpInvalidHead + std::to_string(i) + kListOpInvalidTail);
            continue;
        }
        header.SaveToROM_StoreNode(op.Address, shift, static_cast<std::uint32_t>(op.Value), 1);
    }
}

void TXf_Grid::SaveToROM_RadioGroupType(ITwHeaderStore& header, const TGridOptionItem& option, const TTreeStream& optionNode)
{
    for (const auto& [name, group] : option.Groups) {
        const std::int32_t value = optionNode.GetInt(name + kIndexSuffix, 0);
        // A group that failed parsing has no store items, so packing throws here.
        if (group.StoreItems.empty())
            throw tw::Error(kEmptyValueStore);
        const T2DimStoreItem* selected = nullptr;
        for (std::int32_t wanted : {value, 0}) {
            for (const T2DimStoreItem& item : group.StoreItems) {
                if (item.SelValue == wanted) {
                    selected = &item;
                    break;
                }
            }
            if (selected)
                break;
        }
        if (!selected)
            throw tw::Error(kNoDefaultStoreItem);
        if (selected->OpList.size() != 1)
            throw tw::Error(kRadioEmptyValueStore);
        const T2DimBitOp& op = selected->OpList.front();
        header.SaveToROM_StoreNode(op.Address, 0, static_cast<std::uint32_t>(op.Value), kRadioByteMask);
    }
}
