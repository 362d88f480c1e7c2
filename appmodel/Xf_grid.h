#pragma once

#include "appmodel/Xf_gridoption.h"
#include "appmodel/Xf_guigriddef.h"
#include "core/Logfile.h"
#include "core/Xmlfile.h"

#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <vector>

class ITwHeaderStore;
class TDynaExpr;
class THtmlFile;
class TTreeStream;

// The evaluator of the grids' visibility conditions, shared by all grids.
TDynaExpr& GridDynaExpr();

// The name of a cell table or grid control without its last five characters ("_def_").
std::string StripControlSuffix(std::string_view name);

// One <grid> of an application description: options whose small integer values are packed
// into bit fields of the image header. Every definition problem becomes one line of the
// grid's log (a grid with any line is not used) and its last error.
class TXf_Grid {
public:
    // Columns, list items and column indexes above this are a definition error.
    static constexpr std::int32_t MaxCount = 4096;
    // Bytes of the image header the options are packed into.
    static constexpr std::int32_t HeaderSize = 268;

    // Empties the option element map and the log.
    void Clear();
    // Keeps the document, element and node, collects and parses the options; the number of
    // options found, 0 without an element.
    int Load_Grid(const TXmlFile* document, TXmlNode element, TTreeStream* gridValueNode);
    void CollectOptionProps(const TXmlFile& document);
    // Rebuilds the options from the element maps; raises tw::Error for an unknown type.
    void Parse_Grid();
    // The first option whose name equals the given one ignoring case; null when none.
    TGridOptionItem* FindOption(std::string_view name);
    std::string GetGridNodeText(std::string_view childName, std::string_view defaultText) const;
    void DbgPrint(int category, std::string_view text);

    // Defaults and checks of the values below the grid's node of a value tree.
    void LoadDefault_Grid(TTreeStream& gridNode);
    void CheckValues_Grid(TTreeStream& gridNode);
    // Packing into the header: pass 1 the fill defaults, any other pass the option values.
    void SaveToROM_Grid(ITwHeaderStore& header, TTreeStream& gridNode, int pass);

    // Cell status below the grid's node of the value-tree root (nodes are created as needed).
    // Flag and flags columns: exists and ticked; the result is locked.
    bool FlagCol_GetStatus(TGridOptionItem& option, std::int32_t columnIndex, bool& exists, bool& ticked);
    // 2dim columns: the chosen item's display text and colour, the number, or "{E730} "; the result is locked.
    bool DimCol_GetStatus(TGridOptionItem& option, std::int32_t columnIndex, bool& exists, std::uint32_t& color, std::string& statusText);
    // Radio columns: "on" when the group's selection is the column; the result is chosen.
    bool DimCol_CmpIdxOfRadioGroup(TGridOptionItem& option, std::int32_t columnIndex, bool& exists, std::string& statusText);
    bool IsColumnShown(const TGridOptionItem& option, const TBitItem& column);
    // Also keeps the result in the column's lock flag.
    bool IsColumnLocked(const TGridOptionItem& option, TBitItem& column);
    // The caption, or for "$text_list(cat.opt)" the text_list entry of that option's value.
    std::string GetDynaTextOfOption(const TGridOptionItem& option);
    static std::string GetTextOfTextList(std::int32_t value, std::string_view textList);

    // Confirm tables of the option values in the value tree: one table per "reflect" name.
    void ConfirmTable_ToText(TTreeStream& valueTree, TLogFile& log);
    void ConfirmTable_ToHtml(TTreeStream& valueTree, THtmlFile& html);
    // Sorts the options by their order and lays out the tables; raises tw::Error when two
    // options claim one row.
    void ConfirmTable_GenGridArray();
    void ConfirmTable_FillCells();
    std::string ConfirmTable_OnDrawCell(const TCellTable& table, int column, int row);
    void ConfirmTable_WriteText(TLogFile& log);
    void ConfirmTable_WriteHtml(THtmlFile& html);
    // The first table definition of the name ignoring case; null when none.
    TGuiGridDef* FindGuiGridDef(std::string_view name);
    TGuiGridDef& GetGuiGridDef(std::string_view name);
    void ClearGuiGridDefs() { GuiGridDefs.clear(); }

    // The option parsers (the option's common properties already read).
    void Parse_BoolExpr(TGridOptionItem& option, TTreeStream& node);
    void Parse_FlagsType(TGridOptionItem& option, TTreeStream& node);
    void Parse_FlagType(TGridOptionItem& option, TTreeStream& node);
    void Parse_2DimType(TGridOptionItem& option, TTreeStream& node);
    void Parse_2DimList(TGridOptionItem& option, TTreeStream& node);
    void Parse_2DimRange(TGridOptionItem& option, TTreeStream& node);
    void Parse_RadioGroupType(TGridOptionItem& option, TTreeStream& node);
    void Parse_RadioGroups(TGridOptionItem& option, TTreeStream& node);
    void Parse_FillDefaultValues(TGridOptionItem& option, TTreeStream& node);

    std::string Name;
    TLogFile Log;
    std::string LastError;
    // The last trace line of the flags parser or "not found" message of the packer.
    std::string ScratchText;
    std::vector<TGridOptionItem> Options;
    TXmlNodeMap OptionElements;
    std::map<std::string, TPropertyTable> OptionProperties;
    // This grid's node in the description's own value tree; not owned.
    TTreeStream* GridValueNode = nullptr;
    // The tree that conditions, radio store values and cell status read; not owned.
    TTreeStream* ValueTreeRoot = nullptr;
    std::list<TGuiGridDef> GuiGridDefs;
    std::list<TCellTable> CellTables;
    TGuiRowDef CurrentCellRow;

private:
    void Report(std::string message);
    // The log line carries the id, the last error not.
    void Report(std::string_view id, std::string message);
    std::vector<std::string> SplitCaptions(const TGridOptionItem& option) const;
    // Reads the option's <tag> records into the table and returns the named ones; a record without
    // a name (first in name order) is reported with the given line.
    struct NamedRecords {
        TXmlRecordTable::iterator first;
        TXmlRecordTable::iterator last;
        TXmlRecordTable::iterator begin() const { return first; }
        TXmlRecordTable::iterator end() const { return last; }
    };
    NamedRecords ReadNamedRecords(const TGridOptionItem& option, std::string_view tag, TXmlRecordTable& table,
                                  std::string unnamed, std::string_view id = {});
    // The column at index, given the flag's name and its caption.
    static TBitItem& SetUpColumn(TGridOptionItem& option, std::int32_t index, const std::string& name,
                                 const std::vector<std::string>& captions);
    // The column a flags or radio <flag> takes by its "col" index below the option's count, set up;
    // null after reporting a flag without a name or with a bad index.
    TBitItem* CountedColumn(TGridOptionItem& option, const std::string& path, const std::string& name,
                            const TPropertyTable& properties, const std::vector<std::string>& captions);
    bool CheckColumnCount(TGridOptionItem& option, const std::string& path, std::int32_t count, const char* zeroMessage);
    void Parse_2DimBind(const std::string& path, const std::string& flagName, TBitItem& column, const std::string& bindText);
    void Parse_2DimStore(T2DimListObject& list, const std::string& prefix, const std::vector<std::string>& entries);
    void Parse_RadioValueStore(TRadioGroupObject& group, const std::string& prefix, const std::vector<std::string>& pieces,
                               TDynaExpr& expr);
    void Parse_RadioPostSelectEvents(const TGridOptionItem& option, const std::string& prefix, const std::string& text);

    void LoadDefault_Columns(const TGridOptionItem& option, TTreeStream& optionNode);
    void LoadDefault_RadioGroupType(const TGridOptionItem& option, TTreeStream& optionNode);
    void CheckValues_FlagsType(const TGridOptionItem& option, TTreeStream& optionNode);

    void SaveToROM_FillDefault(ITwHeaderStore& header, const TGridOptionItem& option);
    void SaveToROM_FlagsType(ITwHeaderStore& header, const TGridOptionItem& option, const TTreeStream& optionNode);
    void SaveToROM_2DimType(ITwHeaderStore& header, TGridOptionItem& option, const TTreeStream& optionNode);
    void SaveToROM_2DimList(ITwHeaderStore& header, const T2DimListObject& list, std::int32_t value, std::int32_t shift);
    void SaveToROM_RadioGroupType(ITwHeaderStore& header, const TGridOptionItem& option, const TTreeStream& optionNode);

    // The dotted message-book key of an option element below this grid.
    std::string OptionKey(TXmlNode optionElement) const;
    TTreeStream& OptionValues(const TGridOptionItem& option);
    static TBitItem* FindColumnForStatus(TGridOptionItem& option, std::int32_t columnIndex);
    std::string ConfirmTable_FlagCellText(int column);
    std::string ConfirmTable_DimCellText(int column);
    std::string ConfirmTable_RadioCellText(int column);
    void ClearConfirmTables();

    const TXmlFile* document_ = nullptr;
    TXmlNode element_;
    std::string gridKey_;
};
