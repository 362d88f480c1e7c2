/*
 * Keeps a description's grids by name. Load turns each grid element into a TXf_Grid over its own
 * child of the value root, keeps it only if its log stays empty, and gathers every log line. First
 * and Next share one iterator. The current grid, set by SelectGrid or in turn by the confirm-table
 * methods, is the one FindOptionByPath searches. Load dereferences ValueTreeRoot, so it must be
 * set first.
 */
#include "appmodel/Xf_gridtab.h"

#include "core/Htmlfile.h"
#include "core/Simplescanner.h"
#include "core/TextLines.h"
#include "core/Treestream.h"
#include "platform/TextCase.h"

void TXf_GridTab::Clear()
{
    GridElements.clear();
    Grids.clear();
    Log.Clear();
    // Reset after Grids is cleared, so Next returns null until First is called.
    iterator_ = Grids.end();
    currentGrid_ = nullptr;
}

bool TXf_GridTab::Load(const TXmlFile& document, std::string_view rootPath)
{
    Clear();
    document.MapNodes(rootPath, "grid", GridElements, "name");
    for (const auto& [name, element] : GridElements) {
        TXf_Grid grid;
        grid.Name = name;
        grid.ValueTreeRoot = ValueTreeRoot;
        grid.Load_Grid(&document, element, &ValueTreeRoot->FindOrCreate(name));
        Log.Append(grid.Log);
        // Any log line, not only an error, drops the grid.
        if (grid.Log.Count() == 0)
            Grids.insert_or_assign(name, std::move(grid));
    }
    iterator_ = Grids.end();
    return Log.Count() == 0;
}

TXf_Grid* TXf_GridTab::First()
{
    iterator_ = Grids.begin();
    return iterator_ == Grids.end() ? nullptr : &iterator_->second;
}

TXf_Grid* TXf_GridTab::Next()
{
    // At the end, or before any First, Next returns null and stays at the end.
    if (iterator_ == Grids.end() || ++iterator_ == Grids.end())
        return nullptr;
    return &iterator_->second;
}

TXf_Grid* TXf_GridTab::FindGrid(std::string_view name)
{
    for (auto& [gridName, grid] : Grids) {
        if (platform::SameTextIgnoreCase(gridName, name))
            return &grid;
    }
    return nullptr;
}

TXf_Grid* TXf_GridTab::SelectGrid(std::string_view name)
{
    currentGrid_ = FindGrid(name);
    return currentGrid_;
}

void TXf_GridTab::LoadDefault(TTreeStream& valueTree)
{
    for (auto& [name, grid] : Grids)
        grid.LoadDefault_Grid(valueTree.FindOrCreate(name));
}

void TXf_GridTab::CheckValues(TTreeStream& valueTree)
{
    for (auto& [name, grid] : Grids)
        grid.CheckValues_Grid(valueTree.FindOrCreate(name));
}

void TXf_GridTab::SaveToROM(ITwHeaderStore& header, TTreeStream& valueTree, int pass)
{
    for (auto& [name, grid] : Grids) {
        grid.SaveToROM_Grid(header, valueTree.FindOrCreate(name), pass);
        Log.Append(grid.Log);
    }
}

void TXf_GridTab::ConfirmTable_ToText(TTreeStream& valueTree, TLogFile& log)
{
    constexpr int kDashLineLength = 67;
    log.SetIndent(0);
    for (TXf_Grid* grid = First(); grid; ) {
        log.Add(grid->Name);
        log.Add("{");
        log.SetIndent(log.Indent() + 1);
        currentGrid_ = grid;
        grid->ConfirmTable_ToText(valueTree, log);
        log.SetIndent(log.Indent() - 1);
        log.Add("}");
        // Next is taken before the dash line, so no dash line follows the last grid.
        grid = Next();
        if (grid)
            log.Add(std::string(kDashLineLength, '-'));
    }
}

void TXf_GridTab::ConfirmTable_ToHtml(TTreeStream& valueTree, THtmlFile& html)
{
    for (TXf_Grid* grid = First(); grid; grid = Next()) {
        currentGrid_ = grid;
        grid->ConfirmTable_ToHtml(valueTree, html);
    }
}

TGridOptionItem* TXf_GridTab::FindOptionByPath(std::string_view path)
{
    std::string rest(path);
    // The head is only checked to be non-empty; the option is always looked up in the current
    // grid, so x/speed/ finds speed there.
    const std::string head = CutHeadToken(rest, "/");
    if (head.empty() || rest.empty())
        return nullptr;
    if (rest.back() == '/')
        rest.pop_back();
    const std::string optionName(TrimText(rest));
    return currentGrid_ ? currentGrid_->FindOption(optionName) : nullptr;
}
