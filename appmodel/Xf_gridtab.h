#pragma once

#include "appmodel/Xf_grid.h"
#include "core/Logfile.h"
#include "core/Xmlfile.h"

#include <map>
#include <string>
#include <string_view>

class ITwHeaderStore;
class THtmlFile;
class TTreeStream;

// All grids of one application description, by name. Only grids that loaded without a
// definition error are kept; the log holds the lines of every grid, dropped ones too.
class TXf_GridTab {
public:
    void Clear();
    // True when no grid reported a definition error. The value-tree root must be set first.
    bool Load(const TXmlFile& document, std::string_view rootPath);

    // Iteration in name order; one at a time.
    TXf_Grid* First();
    TXf_Grid* Next();
    // The first grid whose name equals the given one ignoring case; null when none.
    TXf_Grid* FindGrid(std::string_view name);
    TXf_Grid* SelectGrid(std::string_view name);
    TXf_Grid* CurrentGrid() const { return currentGrid_; }

    void LoadDefault(TTreeStream& valueTree);
    void CheckValues(TTreeStream& valueTree);
    // Packs every grid's values (pass 0) or fill patterns (pass 1); the grids' logs are appended.
    void SaveToROM(ITwHeaderStore& header, TTreeStream& valueTree, int pass);
    // Confirm tables of every grid: the text tables framed by the grid's name and braces,
    // a dash line between grids. Each grid becomes current in turn.
    void ConfirmTable_ToText(TTreeStream& valueTree, TLogFile& log);
    void ConfirmTable_ToHtml(TTreeStream& valueTree, THtmlFile& html);
    // "<any grid>/<option>": the option of the current grid; null without one.
    TGridOptionItem* FindOptionByPath(std::string_view path);

    TLogFile Log;
    TXmlNodeMap GridElements;
    std::map<std::string, TXf_Grid> Grids;
    // The description's own value tree; not owned.
    TTreeStream* ValueTreeRoot = nullptr;

private:
    std::map<std::string, TXf_Grid>::iterator iterator_;
    TXf_Grid* currentGrid_ = nullptr;
};
