#pragma once

#include "Logfile.h"
#include "Xf_gridoption.h"
#include "Xmlfile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ITwHeaderStore;
class TDynaExpr;
class TTreeStream;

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
    // The tree that conditions and radio store values read; not owned.
    TTreeStream* ValueTreeRoot = nullptr;

private:
    void Report(std::string message);
    // The log line carries the id, the last error not.
    void Report(std::string_view id, std::string message);
    void MapColumnProperties(TGridOptionItem& option);
    std::vector<std::string> SplitCaptions(const TGridOptionItem& option) const;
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

    const TXmlFile* document_ = nullptr;
    TXmlNode element_;
};
