#pragma once

#include "appmodel/Xf_eventoption.h"
#include "expr/Eventgridtable.h"

#include <map>
#include <memory>

class TGridOptionItem;
class TXf_GridTab;

// A description's grid table as the statement runners and the expression engine search it.
// The chip program's description installs its own with SetChipEventGrids.
class TXf_EventGridTable : public TEventGridTable {
public:
    explicit TXf_EventGridTable(TXf_GridTab& grids) : grids_(grids) {}

    TEventOption* FindOptionByPath(std::string_view path) override;
    // Drops the views of the options; the grid table is about to be emptied.
    void Forget() { options_.clear(); }

private:
    TXf_GridTab& grids_;
    std::map<const TGridOptionItem*, std::unique_ptr<TXf_EventOption>> options_;
};
