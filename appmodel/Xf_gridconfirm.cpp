// Confirm tables of a grid: the option values laid out by "reflect" and "row", written as
// padded text lines or as HTML tables.

#include "appmodel/Xf_grid.h"

#include "appmodel/detail/Xf_grid_messages.h"
#include "appmodel/Xf_utils.h"
#include "core/Htmlfile.h"
#include "core/Treestream.h"
#include "core/Utilities.h"
#include "expr/Dbgflags.h"
#include "platform/Error.h"
#include "platform/TextCase.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

using namespace gridmsg;

namespace {

// Options without a numeric order sort after numbered ones below this value.
constexpr std::int32_t kNoOrder = 9999;

std::int32_t OrderNumber(const TGridOptionItem& option)
{
    const std::int32_t order = ParseDescNumber(option.Order);
    return order < 0 ? kNoOrder : order;
}

} // namespace

// A function-local static, built on first use and shared by every grid and report.
TDynaExpr& GridDynaExpr()
{
    static TDynaExpr expr;
    return expr;
}

// Negative counts clamp to 0; added rows get colCount_ empty cells, and shrinking drops trailing
// rows.
void TCellTable::SetRowCount(int rows)
{
    cells_.resize(static_cast<std::size_t>(std::max(rows, 0)), std::vector<std::string>(static_cast<std::size_t>(colCount_)));
}

// Every existing row is resized, so the cells stay a full rectangle.
void TCellTable::SetColCount(int columns)
{
    colCount_ = std::max(columns, 0);
    for (auto& row : cells_)
        row.resize(static_cast<std::size_t>(colCount_));
}

TGuiGridDef* TXf_Grid::FindGuiGridDef(std::string_view name)
{
    for (TGuiGridDef& def : GuiGridDefs) {
        if (platform::SameTextIgnoreCase(def.Name, name))
            return &def;
    }
    return nullptr;
}

// New defs start with no rows and no cell table. GuiGridDefs and CellTables are std::list, so
// references and pointers handed out stay valid as more are added.
TGuiGridDef& TXf_Grid::GetGuiGridDef(std::string_view name)
{
    if (TGuiGridDef* found = FindGuiGridDef(name))
        return *found;
    GuiGridDefs.push_back(TGuiGridDef{std::string(name), {}, nullptr});
    return GuiGridDefs.back();
}

// Both lists go together because each def points at a cell table.
void TXf_Grid::ClearConfirmTables()
{
    CellTables.clear();
    GuiGridDefs.clear();
}

// The shared evaluator reads the reported tree only while a report is made.
class TGridDynaExprTree {
public:
    // Sets the evaluator's symbol tree for the object's lifetime and resets it to null on
    // destruction, also when generation throws; copying is deleted so the reset runs once.
    explicit TGridDynaExprTree(TTreeStream& tree) { GridDynaExpr().SetSymbolTree(&tree); }
    ~TGridDynaExprTree() { GridDynaExpr().SetSymbolTree(nullptr); }
    TGridDynaExprTree(const TGridDynaExprTree&) = delete;
    TGridDynaExprTree& operator=(const TGridDynaExprTree&) = delete;
};

// ValueTreeRoot stays set after the report; the tables are built, filled and written in this order
// because each step reads what the previous one left.
void TXf_Grid::ConfirmTable_ToText(TTreeStream& valueTree, TLogFile& log)
{
    ValueTreeRoot = &valueTree;
    const TGridDynaExprTree symbols(valueTree);
    ConfirmTable_GenGridArray();
    ConfirmTable_FillCells();
    ConfirmTable_WriteText(log);
}

void TXf_Grid::ConfirmTable_ToHtml(TTreeStream& valueTree, THtmlFile& html)
{
    ValueTreeRoot = &valueTree;
    const TGridDynaExprTree symbols(valueTree);
    ConfirmTable_GenGridArray();
    ConfirmTable_FillCells();
    ConfirmTable_WriteHtml(html);
}

void TXf_Grid::ConfirmTable_GenGridArray()
{
    // Tables left by a generation that failed are never written.
    ClearConfirmTables();

    // Orders are parsed once up front; stable_sort keeps options of equal order in definition
    // order, e.g. orders 3, none, 1 give 1, 3, none. The options are moved before layout, so the
    // row defs below point into the reordered vector.
    std::vector<std::int32_t> orders;
    orders.reserve(Options.size());
    for (const TGridOptionItem& option : Options)
        orders.push_back(OrderNumber(option));
    std::vector<std::size_t> sorted(Options.size());
    std::iota(sorted.begin(), sorted.end(), 0);
    std::stable_sort(sorted.begin(), sorted.end(), [&orders](std::size_t a, std::size_t b) { return orders[a] < orders[b]; });
    std::vector<TGridOptionItem> reordered;
    reordered.reserve(Options.size());
    for (std::size_t index : sorted)
        reordered.push_back(std::move(Options[index]));
    Options = std::move(reordered);

    for (TGridOptionItem& option : Options) {
        // An option is laid out when Visible or when its visibility condition holds for the
        // evaluator's current tree.
        if (!option.Visible && !GridDynaExpr().TestEnumConditons(option.VisibleCondition))
            continue;
        std::string reflect = option.Reflect;
        std::string rowText = option.Row;
        // Without reflect the option gets a table of its own, named after it, at row 0.
        if (reflect.empty()) {
            reflect = option.Name;
            rowText = "0";
        }
        TGuiGridDef* def = FindGuiGridDef(reflect);
        TCellTable* table = def ? def->CellTable : nullptr;
        // A new table takes its columns and captions from the option that creates it, plus column
        // 0 for row captions; e.g. three columns give four table columns with captions in row 0,
        // cells 1 to 3.
        if (!def) {
            def = &GetGuiGridDef(reflect);
            table = &CellTables.emplace_back();
            table->Name = reflect + kControlSuffix;
            def->CellTable = table;
            const int columns = static_cast<int>(option.Columns.size());
            table->SetColCount(columns + 1);
            table->SetRowCount(2);
            for (int j = 0; j < columns; ++j)
                table->Cell(j + 1, 0) = option.GetColumnText(j);
        }
        // A row that is no number (or beyond the limit) goes below the last row.
        std::int32_t row = rowText.empty() ? -1 : ParseDescNumber(rowText);
        // An explicit row in range grows the table to the header plus rows 0 to row; e.g. with two
        // defs present, row "x" places the option at row 2.
        if (row < 0 || row > MaxCount)
            row = static_cast<std::int32_t>(def->Rows.size());
        else if (table->RowCount() < row + 2)
            table->SetRowCount(row + 2);
        // Skipped rows stay as empty defs, drawn as kNoColumn.
        while (def->Rows.size() <= static_cast<std::size_t>(row))
            def->Rows.push_back(TGuiRowDef());
        TGuiRowDef& rowDef = def->Rows[static_cast<std::size_t>(row)];
        // Two options on one row abort the whole generation; LastError keeps the message.
        if (!rowDef.Name.empty()) {
            char text[1024];
            std::snprintf(text, sizeof text, kRedefinedFormat, row, rowDef.Name.c_str(), option.Name.c_str());
            LastError = text;
            throw tw::Error(kRedefinedHead + LastError);
        }
        rowDef = TGuiRowDef{option.Name, option.Text, &option, row, 0};
        // Table row r + 1 shows def row r, since row 0 holds the captions.
        table->SetRowCount(static_cast<int>(def->Rows.size()) + 1);
        table->Cell(0, row + 1) = GetDynaTextOfOption(option);
    }
}

// Row 0 and column 0 keep their captions; every other cell is drawn.
void TXf_Grid::ConfirmTable_FillCells()
{
    for (TCellTable& table : CellTables) {
        for (int row = 1; row < table.RowCount(); ++row) {
            for (int column = 1; column < table.ColCount(); ++column)
                table.Cell(column, row) = ConfirmTable_OnDrawCell(table, column, row);
        }
    }
}

// Finds the def by the table name without its suffix, so table row r and column c read def row r -
// 1 and option column c - 1. The row is copied into CurrentCellRow for the status helpers; gap
// rows give kNoColumn, and an unknown option type throws.
std::string TXf_Grid::ConfirmTable_OnDrawCell(const TCellTable& table, int column, int row)
{
    const TGuiGridDef* def = FindGuiGridDef(StripControlSuffix(table.Name));
    if (!def || row < 1 || static_cast<std::size_t>(row) > def->Rows.size())
        throw tw::Error(kNullGridDef);
    CurrentCellRow = def->Rows[static_cast<std::size_t>(row - 1)];
    CurrentCellRow.Column = column - 1;
    if (CurrentCellRow.Name.empty())
        return kNoColumn;
    const std::string& type = CurrentCellRow.Option->Type;
    if (type == "2dim")
        return ConfirmTable_DimCellText(column - 1);
    if (type == "radio_group")
        return ConfirmTable_RadioCellText(column - 1);
    if (type == "flags" || type == "flag")
        return ConfirmTable_FlagCellText(column - 1);
    ScratchText = kTypeNotReady + type;
    throw tw::Error(kDrawCellNotReadyHead + ScratchText);
}

std::string TXf_Grid::ConfirmTable_FlagCellText(int column)
{
    bool exists = false;
    bool ticked = false;
    FlagCol_GetStatus(*CurrentCellRow.Option, column, exists, ticked);
    return exists ? (ticked ? kTicked : kUnticked) : kNoColumn;
}

std::string TXf_Grid::ConfirmTable_DimCellText(int column)
{
    bool exists = false;
    std::uint32_t color = 0;
    std::string status;
    DimCol_GetStatus(*CurrentCellRow.Option, column, exists, color, status);
    return exists ? status : kNoColumn;
}

// A radio column is ticked when the group's selection is this column.
std::string TXf_Grid::ConfirmTable_RadioCellText(int column)
{
    bool exists = false;
    std::string status;
    DimCol_CmpIdxOfRadioGroup(*CurrentCellRow.Option, column, exists, status);
    return exists ? (status == "on" ? kTicked : kUnticked) : kNoColumn;
}

// Column widths are the longest cell in UTF-8 characters plus one. Empty cells print as one space,
// column 0 is followed by two spaces on the header line and ": " on the others, and tables are
// parted by a dash line as long as the last line plus a blank line.
void TXf_Grid::ConfirmTable_WriteText(TLogFile& log)
{
    for (auto table = CellTables.begin(); table != CellTables.end(); ++table) {
        std::vector<std::size_t> widths(static_cast<std::size_t>(table->ColCount()), 0);
        for (int row = 0; row < table->RowCount(); ++row) {
            for (int column = 0; column < table->ColCount(); ++column)
                widths[static_cast<std::size_t>(column)] =
                    std::max(widths[static_cast<std::size_t>(column)], platform::Utf8Length(table->Cell(column, row)) + 1);
        }
        std::string line;
        for (int row = 0; row < table->RowCount(); ++row) {
            line.clear();
            for (int column = 0; column < table->ColCount(); ++column) {
                std::string cell = table->Cell(column, row).empty() ? std::string(" ") : table->Cell(column, row);
                line += PadText(cell, static_cast<int>(widths[static_cast<std::size_t>(column)]), true);
                if (column == 0)
                    line += row == 0 ? "  " : ": ";
            }
            log.Add(line);
        }
        if (std::next(table) != CellTables.end()) {
            log.Add(std::string(platform::Utf8Length(line), '-'));
            log.Add("");
        }
    }
    // The tables are dropped once written, so each report builds them anew.
    ClearConfirmTables();
}

// Each cell is its escaped text wrapped as " |.|text#" in the row string; row 0 uses the header
// class.
void TXf_Grid::ConfirmTable_WriteHtml(THtmlFile& html)
{
    for (const TCellTable& table : CellTables) {
        html.BeginTable("sgrid");
        html.Add_TableCaption("sgrid_title", "Option Table", table.ColCount());
        for (int row = 0; row < table.RowCount(); ++row) {
            std::string cells;
            for (int column = 0; column < table.ColCount(); ++column) {
                const std::string& text = table.Cell(column, row);
                cells += " |.|" + THtmlFile::CellText(text) + "#";
            }
            html.Add_TableRow(row == 0 ? "sgrid_h" : "sgc", cells);
        }
        html.EndTable(1);
    }
    ClearConfirmTables();
}
