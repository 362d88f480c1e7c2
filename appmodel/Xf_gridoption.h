#pragma once

#include "core/Xmlfile.h"
#include "expr/Conditionsubject.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class TTreeStream;

using TPropertyTable = std::map<std::string, std::string>;
using TPropertyTables = std::map<std::string, TPropertyTable>;

// One column of a grid option: one integer in the value tree and, when packed, one bit field
// of the image header. Name, shift and group index are what column conditions read.
struct TBitItem : TConditionColumn {
    // -1: not packed. "flag": the checked value; "flags": the polarity; "2dim", "radio_group": 1 once bound.
    std::int32_t State = -1;
    std::int32_t ColumnIndex = -1;
    std::int32_t Address = 0;
    std::int32_t Mask = 0;
    std::int32_t Default = 0;
    std::string Text;
    std::string BindType;
    std::string BindName;
    std::string ShowText;
    bool ShowFlag = false;
    bool BoundFlag = false;
    std::string LockText;
    bool LockFlag = false;
};

// A fixed bit pattern written over a range of header bytes before the option values.
struct TGoiFillDefault {
    std::int32_t FromAddress = -1;
    std::int32_t ToAddress = -1;
    std::int32_t Mask = 0;
    std::int32_t Value = 0;
};

// One write of a store item: a bit (2dim lists) or a byte (radio groups) at a header address.
struct T2DimBitOp {
    std::int32_t Address = 0;
    std::int32_t Value = 0;
};

// The writes that one selection value stands for.
struct T2DimStoreItem {
    std::vector<T2DimBitOp> OpList;
    std::string Text;
    std::int32_t SelValue = -1;
};

// One choice of a 2dim list.
struct T2DimListItem {
    std::uint32_t Color = 0xFFFFFF;
    std::string Text;
    std::string DisplayText;
    std::int32_t Value = -1;
    std::string PostSelectStatements;
};

// A named list of choices of a 2dim option, with the bit writes of each choice value.
struct T2DimListObject {
    // The first item whose text equals the given one ignoring case; null when none.
    const T2DimListItem* FindItemByText(std::string_view text) const;
    // Null for a negative value, else the first item with the value.
    const T2DimListItem* FindItemByValue(std::int32_t value) const;

    std::string Name;
    std::vector<T2DimStoreItem> StoreItems;
    std::vector<T2DimListItem> SelectItems;
    std::string ColorsText;
    std::string PostSelectText;
    std::string SelectText;
    std::string XslText;
    std::string StoreText;
    std::int32_t ItemCount = 0;
};

// A named number range of a 2dim option.
struct T2DimRangeObject {
    std::int32_t Max = 0;
    std::int32_t Min = 0;
};

// One radio group: its selection is "<name>.index" in the option's value node.
struct TRadioGroupObject {
    std::string Name;
    std::vector<T2DimStoreItem> StoreItems;
    std::vector<std::string> ForbiddenValues;
    std::string ValueStoreText;
    bool AllowNoSelection = false;
    std::int32_t Default = 0;
    std::int32_t MaxValue = 0;
    std::int32_t ItemCount = 0;
    std::string PostSelectEventText;
};

// One option of a grid ("flag", "flags", "2dim" or "radio_group") with its columns. Type and
// named conditions live in the condition base.
class TGridOptionItem : public TConditionOption {
public:
    // The last column with this column index; null when none.
    const TBitItem* FindColumn(std::int32_t columnIndex) const;
    // The caption of the first column with this index; empty when none.
    std::string GetColumnText(std::int32_t columnIndex) const;
    const TConditionColumn* FindColumnOfGroup(std::int32_t groupIndex) const override;
    // The last column of exactly this name; null when none.
    const TBitItem* FindColumnByName(std::string_view name) const;
    // The first list (in name order) whose name equals the given one ignoring case; null when none.
    const T2DimListObject* FindList(std::string_view name) const;

    std::int32_t Count = 0;
    std::int32_t MaxCol = 0;
    std::vector<TBitItem> Columns;
    std::string Text;
    std::string TextList;
    std::string Name;
    std::string Order;
    TTreeStream* ValueNode = nullptr;
    std::string FillDefaultValuesText;
    std::vector<TGoiFillDefault> FillDefaults;
    std::string BitChecked;
    std::string BitList;
    std::string BitStore;
    std::string ColumnCaptions;
    std::map<std::string, T2DimListObject> Lists;
    TXmlRecordTable RecordTable;
    std::map<std::string, T2DimRangeObject> Ranges;
    std::map<std::string, TRadioGroupObject> Groups;
    TXmlRecordTable GroupRecords;
    TXmlNode Element;
    TPropertyTables ColumnProperties;
    std::string Reflect;
    std::string Row;
    bool Visible = true;
    std::string VisibleCondition;
};
