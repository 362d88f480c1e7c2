#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TGridOptionItem;

// A table of texts addressed by column and row; row 0 holds the column headings, column 0
// the row headings. Named after its table with "_def_" appended.
class TCellTable {
public:
    int RowCount() const { return static_cast<int>(cells_.size()); }
    int ColCount() const { return colCount_; }
    void SetRowCount(int rows);
    void SetColCount(int columns);
    std::string& Cell(int column, int row) { return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]; }
    const std::string& Cell(int column, int row) const { return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]; }

    std::string Name;

private:
    int colCount_ = 0;
    std::vector<std::vector<std::string>> cells_;
};

// One row of a confirm or option table: the option shown in it, none for an empty row.
struct TGuiRowDef {
    std::string Name;
    std::string Text;
    TGridOptionItem* Option = nullptr;
    std::int32_t Row = -1;
    // The column index of the cell being computed.
    std::int32_t Column = 0;
};

// One table of a grid: the options with the same "reflect" name, one per row.
struct TGuiGridDef {
    std::string Name;
    std::vector<TGuiRowDef> Rows;
    TCellTable* CellTable = nullptr;
};
