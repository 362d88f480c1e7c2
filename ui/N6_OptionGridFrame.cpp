/*
 * Shows the options of one named grid of the application description as a stack of QTableWidgets.
 * There is one table per group (an option's Reflect name, or else its own name), one row per
 * option and one column per bit column. ShowGrid picks the grid, LoadCategory has it parse against
 * OptionTree, and UpdateGrid rebuilds the tables in Order sequence. A delegate sends every cell to
 * PaintCell, which reads the current values from the grid. Presses, double clicks and two hidden
 * editors write values into the grid's node of OptionTree and may run post-select statements.
 * OptionTree must be set before ShowGrid.
 */
#include "ui/N6_OptionGridFrame.h"

#include "ui/Guard.h"
#include "ui/StoredValue.h"
#include "ui/TColor.h"
#include "ui/TwDialog.h"
#include "ui/TypedNumber.h"

#include "appmodel/Xf_app.h"
#include "appmodel/Xf_eventoption.h"
#include "core/Global.h"
#include "core/Msgbook.h"
#include "core/Simplescanner.h"
#include "core/TextLines.h"
#include "core/Treestream.h"
#include "core/Uiutilities.h"
#include "expr/Dbgflags.h"
#include "expr/Xmltree_utils.h"
#include "platform/Error.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int RowHeight = 25; // the default row height and its grid line
// Side of the check and radio pictures drawn centred in data cells.
constexpr int CellSize = 16;
// Extra width added to each measured row name.
constexpr int TextMargin = 8;
// Sort key for options whose Order does not parse. They sort after all numbered options, and the
// stable sort keeps them in their given order.
constexpr int MissingOrder = 9999;
constexpr TColor LockColor = 0xE6E6FF;     // (255, 230, 230)
constexpr TColor FixedFill = 0xC8C8C8;     // (200, 200, 200)
constexpr TColor NoCellFill = 0x646464;    // (100, 100, 100)
constexpr TColor NoColumnFill = 0xC8C8FF;  // (255, 200, 200)
constexpr TColor ExcludedFill = 0xE6E6E6;  // (230, 230, 230)
constexpr TColor SkyBlue = 0xF0CAA6;
// Heading of every RaiseFault message; the method name and a number follow it.
constexpr const char* FaultHead = "System Error ! { TN6_OptionGridFrame::";
// Appended to a group name to make its table's object name. TableOf finds tables by that name, and
// DefinitionOf and DrawDataCell turn it back into the group with StripControlSuffix.
constexpr const char* Suffix = "_def_";

// Paints the cells through the frame: the tables draw nothing of their own.
class TGridCellDelegate : public QStyledItemDelegate {
public:
    // The delegate is parented to its table, so it is deleted along with it.
    TGridCellDelegate(TN6_OptionGridFrame& frame, QTableWidget& table) : QStyledItemDelegate(&table), frame_(frame), table_(table) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        frame_.PaintCell(*painter, table_, option.rect, index.column(), index.row());
    }

private:
    TN6_OptionGridFrame& frame_;
    QTableWidget& table_;
};

// The message reads: heading, place, number, a closing brace, a blank line, then the detail.
[[noreturn]] void RaiseFault(const char* where, int line, const std::string& detail)
{
    throw tw::Error(FaultHead + std::string(where) + ", " + std::to_string(line) + "}\n\n" + detail);
}

// ParseTypedNumber gives a negative value for empty or invalid text, and that maps to
// MissingOrder.
std::int32_t OrderOf(const TGridOptionItem& option)
{
    const std::int32_t order = ParseTypedNumber(TrimText(option.Order));
    return order < 0 ? MissingOrder : order;
}

bool IsFlagType(const std::string& type)
{
    return type == "flag" || type == "flags";
}

void RightEdge(QPainter& painter, const QRect& rect)
{
    painter.setPen(fromTColor(clBtnFace));
    painter.drawLine(rect.topRight(), rect.bottomRight());
}

void DrawCentred(QPainter& painter, const QRect& rect, const QPixmap& picture)
{
    painter.drawPixmap(rect.center() - QPoint(picture.width() / 2, picture.height() / 2), picture);
}

// Draws into a transparent CellSize square so only the strokes cover the cell's fill colour.
QPixmap Picture(const std::function<void(QPainter&)>& draw)
{
    QPixmap picture(CellSize, CellSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return picture;
}

} // namespace

TN6_OptionGridFrame::TN6_OptionGridFrame(TXf_App& description, QWidget* parent) : QWidget(parent), description_(description)
{
    resize(616, 189);
    Label4 = new QLabel("I/O Settings", this);
    QFont font = Label4->font();
    font.setPixelSize(16);
    Label4->setFont(font);
    Label4->adjustSize();
    cbValue = new QComboBox(this);
    cbValue->hide();
    edValue = new QLineEdit(this);
    edValue->setFrame(false);
    // Range values are typed here, five characters at most.
    edValue->setMaxLength(5);
    edValue->setStyleSheet(QString("QLineEdit { background: %1; }").arg(fromTColor(SkyBlue).name()));
    edValue->hide();
    // The filter sees focus loss, so leaving the line edit commits its value just as Return does.
    edValue->installEventFilter(this);
    // activated fires only on a user choice, so refilling the combo in Grid2Dim_SelectCell writes
    // no value.
    connect(cbValue, &QComboBox::activated, this, [this](int index) { Guarded([&] { cbValueChange(index); }); });
    connect(edValue, &QLineEdit::returnPressed, this, [this] { Guarded([&] { edValueExit(); }); });

    // The three pictures are built once and reused for every flag and radio cell.
    bmpCheck_ = Picture([](QPainter& p) {
        p.setPen(QPen(Qt::black, 2));
        p.drawPolyline(QPolygon({QPoint(3, 8), QPoint(6, 12), QPoint(13, 3)}));
    });
    bmpRgUnSel_ = Picture([](QPainter& p) {
        p.setPen(QPen(Qt::darkGray, 1));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    });
    bmpRgSel_ = Picture([](QPainter& p) {
        p.setPen(QPen(Qt::darkGray, 1));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(QRectF(5, 5, 6, 6));
    });
}

TN6_OptionGridFrame::~TN6_OptionGridFrame() = default;

TXf_Grid& TN6_OptionGridFrame::Grid() const
{
    // Looks the grid up by the stored name only, while LoadCategory selects it. Every method that
    // reaches the grid comes through here, so they all raise a fault until ShowGrid has set a
    // known name.
    TXf_Grid* grid = description_.Grids().FindGrid(gridName_);
    if (grid == nullptr)
        RaiseFault("LoadCategory", 73, "grid not found in xf_app : " + gridName_);
    return *grid;
}

TTreeStream& TN6_OptionGridFrame::GridNode()
{
    // Creates the grid's node in the option tree on first use. ShowGrid calls this so the node
    // exists before the grid parses.
    return OptionTree->FindOrCreate(gridName_);
}

void TN6_OptionGridFrame::ShowGrid(const std::string& name)
{
    // Checked before gridName_ changes, so a failed call keeps the previous grid name.
    if (OptionTree == nullptr)
        throw tw::Error("option values not ready : " + name);
    gridName_ = name;
    GridNode();
    LoadCategory();
    HideEditors();
}

void TN6_OptionGridFrame::LoadCategory()
{
    TXf_Grid* grid = description_.Grids().SelectGrid(gridName_);
    if (grid == nullptr)
        RaiseFault("LoadCategory", 73, "grid not found in xf_app : " + gridName_);
    grid->Log.Clear();
    grid->ValueTreeRoot = OptionTree;
    grid->Parse_Grid();
    // Parse errors are kept in LastError and shown, but the tables are still rebuilt from whatever
    // was parsed.
    if (grid->Log.Count() > 0) {
        LastError = grid->Log.GetText();
        ShowErrorBox(LastError);
    }
    UpdateGrid();
}

void TN6_OptionGridFrame::ClearGrids()
{
    HideEditors();
    // QPointer entries already deleted elsewhere are null and skipped. hide removes a table from
    // the screen at once, and deleteLater frees it from the event loop.
    for (const QPointer<QTableWidget>& table : tables_) {
        if (table) {
            table->hide();
            table->deleteLater();
        }
    }
    tables_.clear();
    // The pressed points, the reported texts and the current cell all belong to the old tables.
    // Clearing reported_ lets the same paint error be shown again for the new tables.
    mouseDownPoints_.clear();
    reported_.clear();
    currentCell_ = {};
    // Drops the group and row definitions that PlaceOption builds.
    Grid().ClearGuiGridDefs();
}

void TN6_OptionGridFrame::UpdateGrid()
{
    ClearGrids();
    std::vector<TGridOptionItem>& options = Grid().Options;
    // Sorts Options in place only after ClearGrids dropped the row definitions, because those hold
    // pointers into this vector; PlaceOption then stores fresh ones. The stable sort keeps options
    // with equal Order in their description order.
    std::stable_sort(options.begin(), options.end(), [](const TGridOptionItem& a, const TGridOptionItem& b) { return OrderOf(a) < OrderOf(b); });
    TDynaExpr expr;
    expr.SetSymbolTree(OptionTree);
    for (TGridOptionItem& option : options) {
        // An option is placed when Visible is set or when its VisibleCondition holds against
        // OptionTree.
        if (!option.Visible && !expr.TestEnumConditons(option.VisibleCondition))
            continue;
        PlaceOption(option);
    }
    RecalcLayout();
}

QTableWidget* TN6_OptionGridFrame::NewTable(const std::string& group, const TGridOptionItem& option)
{
    auto* table = new QTableWidget(this);
    // The object name ties the table to its group for TableOf and DefinitionOf.
    table->setObjectName(QStr(group + Suffix));
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->verticalHeader()->setMinimumSectionSize(RowHeight);
    table->verticalHeader()->setDefaultSectionSize(RowHeight);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::ClickFocus);
    table->setItemDelegate(new TGridCellDelegate(*this, *table));
    // Column 0 holds the row names and row 0 the column texts. The texts come from the option that
    // creates the group, so its later options add none.
    const int columns = static_cast<int>(option.Columns.size());
    table->setColumnCount(columns + 1);
    // One heading row plus the first data row; PlaceOption grows the table as needed.
    table->setRowCount(2);
    for (int c = 0; c < columns; ++c)
        table->setItem(0, c + 1, new QTableWidgetItem(QStr(option.GetColumnText(c))));
    // The viewport receives the mouse events, and eventFilter finds the table as the viewport's
    // parent.
    table->viewport()->installEventFilter(this);
    table->show();
    tables_.emplace_back(table);
    return table;
}

void TN6_OptionGridFrame::PlaceOption(TGridOptionItem& option)
{
    // Reflect names a shared group and Row the row within it. Without Reflect the option gets a
    // table of its own at row 0.
    std::string group = option.Reflect;
    std::string rowText = option.Row;
    if (group.empty()) {
        group = option.Name;
        rowText = "0";
    }
    TXf_Grid& grid = Grid();
    TGuiGridDef* def = grid.FindGuiGridDef(group);
    QTableWidget* table = def == nullptr ? nullptr : TableOf(group);
    // An empty Row appends. For example, a group already holding three row slots places the option
    // at row 3.
    const std::int32_t next = def == nullptr ? 0 : static_cast<std::int32_t>(def->Rows.size());
    const std::int32_t row = rowText.empty() ? next : ParseTypedNumber(TrimText(rowText));
    // Invalid row text parses negative and lands here too. The error is logged and shown, and the
    // option is left out of the grid.
    if (row < 0 || row > MaxRow) {
        LastError = "UI.Grid.Row = \"" + rowText + "\" of " + option.Name + " is not a row from 0 to " + std::to_string(MaxRow);
        grid.Log.Add(LastError);
        ShowErrorBox(LastError);
        return;
    }
    // A new group, or a definition without a table, gets a table headed by this option's columns.
    if (def == nullptr || table == nullptr) {
        def = &grid.GetGuiGridDef(group);
        table = NewTable(group, option);
    }
    // Data row r sits at table row r + 1 under the heading, so row 4 needs at least 6 table rows.
    if (table->rowCount() < row + 2)
        table->setRowCount(row + 2);
    // Gaps below the row are padded with empty definitions.
    while (def->Rows.size() <= static_cast<size_t>(row))
        def->Rows.emplace_back();
    TGuiRowDef& rowDef = def->Rows[static_cast<size_t>(row)];
    // Two options naming the same row of a group is fatal. The throw leaves in place the tables
    // built so far.
    if (!rowDef.Name.empty()) {
        char text[1024];
        std::snprintf(text, sizeof text, "UI.Grid.Row[%d].Name = \"%s\"\n\n is redefined as \"%s\" ", row, rowDef.Name.c_str(),
                      option.Name.c_str());
        LastError = text;
        throw tw::Error(LastError);
    }
    // Keeps a pointer to the option, which DrawDataCell and the mouse handlers follow.
    rowDef = {option.Name, option.Text, &option, row, 0};
    // The row count follows the definitions: one heading row plus one per row slot, gaps included.
    table->setRowCount(static_cast<int>(def->Rows.size()) + 1);
    table->setItem(row + 1, 0, new QTableWidgetItem(QStr(grid.GetDynaTextOfOption(option))));
}

void TN6_OptionGridFrame::RecalcLayout()
{
    // Measured bold, as a marked name is drawn.
    int widest = 0;
    // The first column gets one width shared by all tables, taken from the widest row name across
    // every table.
    for (QTableWidget* table : Tables()) {
        QFont bold = table->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        for (int r = 0; r < table->rowCount(); ++r) {
            if (const QTableWidgetItem* item = table->item(r, 0))
                widest = std::max(widest, metrics.horizontalAdvance(item->text()) + TextMargin);
        }
    }
    // Tables are stacked below the label at full frame width, with no scroll bars, each tall
    // enough for all its rows. For example, 3 rows give 25 * 3 + 4 = 79 pixels.
    int top = Label4->geometry().bottom() + 1;
    contentHeight_ = top;
    for (QTableWidget* table : Tables()) {
        const int height = RowHeight * table->rowCount() + 4;
        table->setGeometry(0, top, width(), height);
        std::vector<int> widths(static_cast<size_t>(table->columnCount()), 0);
        // Only the name column is set here, and AutoFitGridColumns fills the zero widths. The
        // std::max below keeps every column at least one pixel wide.
        widths[0] = widest + 4;
        AutoFitGridColumns(widths, width());
        for (int c = 0; c < table->columnCount(); ++c)
            table->setColumnWidth(c, std::max(widths[static_cast<size_t>(c)], 1));
        top += height;
        // Ends as the bottom of the last table, or the label's bottom when there are no tables.
        contentHeight_ = std::max(contentHeight_, top);
    }
}

void TN6_OptionGridFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The editors sit over a cell in frame coordinates, so any resize hides them before the
    // columns move.
    HideEditors();
    RecalcLayout();
}

std::vector<QTableWidget*> TN6_OptionGridFrame::Tables() const
{
    std::vector<QTableWidget*> tables;
    // Tables already deleted are skipped, so callers get only live ones.
    for (const QPointer<QTableWidget>& table : tables_) {
        if (table)
            tables.push_back(table);
    }
    return tables;
}

QTableWidget* TN6_OptionGridFrame::TableOf(const std::string& group) const
{
    for (QTableWidget* table : Tables()) {
        if (table->objectName() == QStr(group + Suffix))
            return table;
    }
    return nullptr;
}

QRect TN6_OptionGridFrame::CellRect(QTableWidget& table, int column, int row) const
{
    // The rectangle is in the table viewport's coordinates.
    return table.visualRect(table.model()->index(row, column));
}

QPoint TN6_OptionGridFrame::CellAt(QTableWidget& table, QPoint point) const
{
    // x is the column and y the row; a point outside the cells gives -1 for that part.
    return {table.columnAt(point.x()), table.rowAt(point.y())};
}

TGuiGridDef& TN6_OptionGridFrame::DefinitionOf(QTableWidget& table, const char* where, int line, const char* detail)
{
    // A table whose group has no definition raises a fault that names the caller's place.
    TGuiGridDef* def = Grid().FindGuiGridDef(StripControlSuffix(table.objectName().toStdString()));
    if (def == nullptr)
        RaiseFault(where, line, detail);
    return *def;
}

TGridOptionItem* TN6_OptionGridFrame::OptionAtRow(QTableWidget& table, int row, const char* where, int line, const char* detail)
{
    TGuiGridDef& def = DefinitionOf(table, where, line, detail);
    // Rows outside the definitions give nullptr, which every caller treats as no option.
    if (row < 0 || row >= static_cast<int>(def.Rows.size()))
        return nullptr;
    return def.Rows[static_cast<size_t>(row)].Option;
}

TGridOptionItem* TN6_OptionGridFrame::CurrentOption()
{
    // The option is looked up again by name each time rather than kept as a pointer.
    return currentCell_.Option.empty() ? nullptr : Grid().FindOption(currentCell_.Option);
}

void TN6_OptionGridFrame::ReportOnce(const std::string& text)
{
    LastError = text;
    // Every text updates LastError, but a box opens only the first time a text is seen.
    if (!reported_.insert(text).second)
        return;
    // The box opens from the event loop after the paint instead of inside it.
    QTimer::singleShot(0, this, [text] { ShowErrorBox(text); });
}

void TN6_OptionGridFrame::HideEditors()
{
    cbValue->hide();
    // The table under each editor is repainted so the covered cell shows its value again; the
    // QPointer check skips deleted tables.
    if (cbValueTag_)
        cbValueTag_->viewport()->update();
    edValue->hide();
    if (edValueTag_)
        edValueTag_->viewport()->update();
}

void TN6_OptionGridFrame::RedrawTables()
{
    for (QTableWidget* table : Tables())
        table->viewport()->update();
}

void TN6_OptionGridFrame::CommitEditor()
{
    // Only the line edit needs a commit here, because the combo box commits when a choice is
    // activated.
    if (edValue->isVisible())
        edValueExit();
}

bool TN6_OptionGridFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edValue) {
        // The visibility check stops a second commit when Return has already hidden the editor,
        // which takes its focus.
        if (event->type() == QEvent::FocusOut && edValue->isVisible())
            Guarded([this] { edValueExit(); });
        return QWidget::eventFilter(watched, event);
    }
    // Only table viewports are handled; any other watched object passes through.
    auto* table = qobject_cast<QTableWidget*>(watched->parent());
    if (table == nullptr)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A press records the point, then selects the cell. Returning true keeps the table's own
        // selection and editing from seeing it.
        Guarded([&] {
            const QPoint point = static_cast<QMouseEvent*>(event)->position().toPoint();
            OnGrid_MouseDown(*table, point);
            const QPoint cell = CellAt(*table, point);
            OnGrid_SelectCell(*table, cell.x(), cell.y());
        });
        return true;
    case QEvent::MouseButtonRelease:
        // A release only repaints, so the bold headings follow the press.
        table->viewport()->update();
        return true;
    case QEvent::MouseButtonDblClick:
        Guarded([&] { OnGrid_DblClick(*table); });
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void TN6_OptionGridFrame::PaintCell(QPainter& painter, QTableWidget& table, const QRect& rect, int column, int row)
{
    painter.save();
    try {
        // Column 0 and row 0 are the heading cells.
        if (column == 0 || row == 0)
            DrawFixedCell(painter, table, rect, column, row);
        else
            DrawDataCell(painter, table, rect, column, row);
    } catch (const std::exception& error) {
        ReportOnce(error.what());
    }
    painter.restore();
}

void TN6_OptionGridFrame::DrawFixedCell(QPainter& painter, QTableWidget& table, const QRect& rect, int column, int row)
{
    const QPoint pressed = CellAt(table, mouseDownPoints_[&table]);
    const int pc = pressed.x();
    const int pr = pressed.y();
    // A press on a data cell marks its row name and column heading. For example, column 2 row 3
    // makes cells (0,3) and (2,0) bold blue. A press on a heading marks only that heading, and a
    // press outside the cells marks nothing.
    const bool marked = (pc == 0 || pr == 0) ? (column == pc && row == pr) : (row == pr || column == pc);
    painter.fillRect(rect, fromTColor(FixedFill));
    QFont font = table.font();
    font.setBold(marked);
    painter.setFont(font);
    painter.setPen(fromTColor(marked ? clBlue : clBlack));
    if (const QTableWidgetItem* item = table.item(row, column))
        painter.drawText(rect, Qt::AlignCenter, item->text());
    // Gray right and bottom lines with white top and left lines give the headings a raised look.
    painter.setPen(fromTColor(clGray));
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.setPen(fromTColor(clWhite));
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
}

void TN6_OptionGridFrame::DrawDataCell(QPainter& painter, QTableWidget& table, const QRect& rect, int column, int row)
{
    TXf_Grid& grid = Grid();
    const TGuiGridDef* def = grid.FindGuiGridDef(StripControlSuffix(table.objectName().toStdString()));
    // Table row r shows definition row r - 1. Rows past the definitions and rows without an option
    // draw nothing.
    if (def == nullptr || row - 1 >= static_cast<int>(def->Rows.size()))
        return;
    const TGuiRowDef& rowDef = def->Rows[static_cast<size_t>(row - 1)];
    if (rowDef.Name.empty() || rowDef.Option == nullptr)
        return;
    // The grid receives the row definition and column through CurrentCellRow before the status
    // query.
    grid.CurrentCellRow = rowDef;
    grid.CurrentCellRow.Column = column - 1;
    TGridOptionItem& option = *rowDef.Option;
    if (option.Type == "2dim")
        Draw2DimCell(painter, option, rect, column - 1);
    else if (option.Type == "radio_group")
        DrawRadioCell(painter, option, rect, column - 1);
    else if (IsFlagType(option.Type))
        DrawFlagCell(painter, option, rect, column - 1);
    else
        RaiseFault("OnGrid_DrawCell", 409, " type (" + option.Type + ") not ready !");
}

void TN6_OptionGridFrame::DrawFlagCell(QPainter& painter, TGridOptionItem& option, const QRect& rect, int k)
{
    bool exists = false;
    bool on = false;
    // Returns whether the cell is locked and fills exists and on. A cell that does not exist is
    // painted dark.
    const bool locked = Grid().FlagCol_GetStatus(option, k, exists, on);
    if (!exists) {
        painter.fillRect(rect, fromTColor(NoCellFill));
    } else {
        painter.fillRect(rect, fromTColor(locked ? LockColor : clWhite));
        if (on)
            DrawCentred(painter, rect, bmpCheck_);
    }
    RightEdge(painter, rect);
}

void TN6_OptionGridFrame::Draw2DimCell(QPainter& painter, TGridOptionItem& option, const QRect& rect, int k)
{
    bool exists = false;
    std::uint32_t colour = clWhite;
    std::string text;
    // A cell that is not locked takes the background colour and text the grid returns.
    const bool locked = Grid().DimCol_GetStatus(option, k, exists, colour, text);
    if (!exists) {
        painter.fillRect(rect, fromTColor(NoCellFill));
    } else {
        painter.fillRect(rect, fromTColor(locked ? LockColor : colour));
        painter.setPen(fromTColor(clBlack));
        painter.drawText(rect.adjusted(1, 0, 0, 0), Qt::AlignCenter, QStr(text));
    }
    RightEdge(painter, rect);
}

void TN6_OptionGridFrame::DrawRadioCell(QPainter& painter, TGridOptionItem& option, const QRect& rect, int k)
{
    bool exists = false;
    std::string text;
    // Returns whether this column's choice is the selected one.
    const bool selected = Grid().DimCol_CmpIdxOfRadioGroup(option, k, exists, text);
    if (!exists) {
        painter.fillRect(rect, fromTColor(NoCellFill));
        RightEdge(painter, rect);
        return;
    }
    const TBitItem* column = option.FindColumn(k);
    if (column == nullptr) {
        painter.fillRect(rect, fromTColor(NoColumnFill));
        return;
    }
    const TRadioGroupObject& group = option.Groups[column->BindName];
    // An excluded choice is filled gray without a radio picture. Errors in the exclusion list are
    // reported once, because this runs while painting.
    if (IsChoiceExcluded(group, column->GroupIndex, true)) {
        painter.fillRect(rect, fromTColor(ExcludedFill));
    } else {
        painter.fillRect(rect, fromTColor(column->LockFlag ? LockColor : clWhite));
        DrawCentred(painter, rect, selected ? bmpRgSel_ : bmpRgUnSel_);
    }
    RightEdge(painter, rect);
}

void TN6_OptionGridFrame::OnGrid_MouseDown(QTableWidget& table, QPoint point)
{
    // The point is kept per table; the fixed-cell marks and OnGrid_DblClick read it.
    mouseDownPoints_[&table] = point;
    const QPoint cell = CellAt(table, point);
    // A press on the heading row or outside the cells does nothing more.
    if (cell.y() <= 0)
        return;
    const TGridOptionItem* option =
        OptionAtRow(table, cell.y() - 1, "OnGrid_MouseDown", 1348, "TN6_OptionGridFrame::OnGrid_MouseDown()");
    // Presses on 2dim rows leave the editors to OnGrid_SelectCell, while flag and radio rows close
    // any open editor.
    if (option == nullptr || option->Type == "2dim")
        return;
    if (!IsFlagType(option->Type) && option->Type != "radio_group")
        throw tw::Error("OnGrid_MouseDown(" + option->Type + ") not ready !");
    HideEditors();
}

void TN6_OptionGridFrame::OnGrid_SelectCell(QTableWidget& table, int column, int row)
{
    // Heading cells and points outside the cells are ignored.
    if (column < 1 || row < 1)
        return;
    const TGridOptionItem* option =
        OptionAtRow(table, row - 1, "OnGrid_SelectCell", 686, "TN6_OptionGridFrame::OnGrid_SelectCell()");
    if (option == nullptr)
        return;
    // The current cell is recorded for flag and radio rows as well, not only for 2dim rows.
    currentCell_ = {option->Name, row - 1};
    if (option->Type == "2dim")
        Grid2Dim_SelectCell(table, column, row);
    else if (!IsFlagType(option->Type) && option->Type != "radio_group")
        throw tw::Error("OnGrid_SelectCell(" + option->Type + ") not ready !");
}

void TN6_OptionGridFrame::OnGrid_DblClick(QTableWidget& table)
{
    // Uses the point of the preceding press, not the double-click position.
    const QPoint cell = CellAt(table, mouseDownPoints_[&table]);
    if (cell.x() - 1 < 0 || cell.y() - 1 < 0)
        return;
    TGridOptionItem* option = OptionAtRow(table, cell.y() - 1, "OnGrid_DblClick", 830, "TN6_OptionGridFrame::OnGrid_DblClick");
    if (option == nullptr)
        return;
    currentCell_ = {option->Name, cell.y() - 1};
    // Other types change nothing on a double click. 2dim rows are edited through the press alone,
    // but all tables are still redrawn.
    if (IsFlagType(option->Type))
        ToggleFlag(*option, cell.x() - 1);
    else if (option->Type == "radio_group")
        SelectRadioChoice(*option, cell.x() - 1);
    RedrawTables();
}

TBitItem* TN6_OptionGridFrame::UsableColumn(TGridOptionItem& option, int k)
{
    // Searches from the back, so the last column with that index wins when several share it.
    auto found = std::find_if(option.Columns.rbegin(), option.Columns.rend(), [k](const TBitItem& c) { return c.ColumnIndex == k; });
    if (found == option.Columns.rend())
        return nullptr;
    TBitItem& column = *found;
    TXf_Grid& grid = Grid();
    // Every column of a "flag" option is shown. Other types need ShowFlag or the grid showing the
    // column, and a locked column is never usable.
    const bool shown = option.Type == "flag" || column.ShowFlag || grid.IsColumnShown(option, column);
    return shown && !grid.IsColumnLocked(option, column) ? &column : nullptr;
}

void TN6_OptionGridFrame::ToggleFlag(TGridOptionItem& option, int k)
{
    const TBitItem* column = UsableColumn(option, k);
    if (column == nullptr)
        return;
    TTreeStream& node = GridNode().FindOrCreate(option.Name);
    // Toggles bit 0 of the stored value or of the column default. Stored 0 becomes 1, 1 becomes 0,
    // and 2 becomes ~2 & 1 = 1.
    node.SetInt(column->Name, ~StoredInt(node, column->Name, column->Default) & 1);
}

void TN6_OptionGridFrame::SelectRadioChoice(TGridOptionItem& option, int k)
{
    const TBitItem* column = UsableColumn(option, k);
    if (column == nullptr)
        return;
    TTreeStream& node = GridNode().FindOrCreate(option.Name);
    // The choice is stored as "<BindName>.index" in the option's node, read as 0 when it is
    // missing.
    const std::string key = column->BindName + ".index";
    const std::int32_t choice = column->GroupIndex;
    const std::int32_t oldValue = StoredInt(node, key, 0);
    const TRadioGroupObject& group = option.Groups[column->BindName];
    if (group.Name.empty()) {
        LastError = "radio_group(" + option.Name + ").group(" + column->BindName + ")  not defined";
        throw tw::Error(LastError);
    }
    std::int32_t newValue = choice;
    // Clicking the chosen choice again clears it to 0, but only when AllowNoSelection is set. The
    // exclusion check below applies only to a new choice, so an excluded choice already selected
    // can still be cleared.
    if (oldValue == choice) {
        if (!group.AllowNoSelection)
            return;
        newValue = 0;
    } else if (IsChoiceExcluded(group, choice, false)) {
        return;
    }
    node.SetInt(key, newValue);
    // The post-select statements receive both the old and the new value.
    RadioGroup_PostSelect(option, *column, oldValue, newValue);
}

bool TN6_OptionGridFrame::IsChoiceExcluded(const TRadioGroupObject& group, std::int32_t choice, bool fromPainting)
{
    // While painting, errors are recorded and shown once later; otherwise a box opens at once.
    const auto report = [&](const std::string& text) {
        if (fromPainting) {
            ReportOnce(text);
            return;
        }
        LastError = text;
        ShowErrorBox(text);
    };
    // Each entry is either a number, meaning that choice is forbidden, or a path whose last '/'
    // token is a key. The value stored under that key in OptionTree is then the forbidden choice.
    for (const std::string& entry : group.ForbiddenValues) {
        const std::int32_t number = ParseTypedNumber(TrimText(entry));
        if (number >= 0) {
            if (number == choice)
                return true;
            continue;
        }
        std::string path = entry;
        const std::string key = CutTailToken(path, "/");
        // Trailing slashes left on the path are dropped before the lookup.
        while (!path.empty() && path.back() == '/')
            path.pop_back();
        const TTreeStream* node = OptionTree->Find(TrimText(path));
        if (node == nullptr) {
            report("object not found in template : " + path);
            continue;
        }
        // A missing key reads as -1, so a missing key and a negative stored value are both
        // reported and skipped.
        const std::int32_t value = StoredInt(*node, key, -1);
        if (value < 0) {
            report("key not found in " + path + " : " + key);
            continue;
        }
        if (value == choice)
            return true;
    }
    return false;
}

namespace {

// Runs statements of the description on the frame's option tree and puts the interpreter's
// target back afterwards.
template <class Run>
void OnOptionTree(TTreeStream& tree, Run&& run)
{
    // The shared interpreter's target stream is swapped to the given tree. It is restored on both
    // paths, so a throwing statement still leaves the old target in place.
    TXmlTree_Utils& utils = XmlTreeUtils();
    TTreeStream* saved = utils.Stream;
    utils.Stream = &tree;
    try {
        run(utils);
    } catch (...) {
        utils.Stream = saved;
        throw;
    }
    utils.Stream = saved;
}

} // namespace

void TN6_OptionGridFrame::RadioGroup_PostSelect(TGridOptionItem& option, const TBitItem& column, std::int32_t oldValue, std::int32_t newValue)
{
    const TRadioGroupObject& group = option.Groups[column.BindName];
    // A group with an empty Name counts as undefined, and the dialog reports it.
    if (group.Name.empty()) {
        LastError = "Option[" + option.Name + "].RadioGroups[" + column.BindName + "] not found !";
        ShowErrorDialog(LastError);
        return;
    }
    // Without post-select statements there is nothing to run.
    if (group.PostSelectEventText.empty())
        return;
    TXf_EventOption event(option);
    OnOptionTree(*OptionTree, [&](TXmlTree_Utils& utils) { utils.Do_PosSelEvt_RadioGroup(event, event.EventColumn(column), oldValue, newValue); });
}

void TN6_OptionGridFrame::List_PostSelect(TGridOptionItem& option, const TBitItem& column, std::int32_t index)
{
    const T2DimListObject& list = option.Lists[column.BindName];
    // An index past the items is shown as an error, while a negative index just returns.
    if (index >= static_cast<std::int32_t>(list.SelectItems.size())) {
        LastError = "Option[" + option.Name + "].List[" + column.BindName + "].Items.Cnt <= " + std::to_string(index);
        ShowErrorDialog(LastError);
        return;
    }
    // Only the chosen item's own statements run.
    if (index < 0 || list.SelectItems[static_cast<size_t>(index)].PostSelectStatements.empty())
        return;
    TXf_EventOption event(option);
    OnOptionTree(*OptionTree, [&](TXmlTree_Utils& utils) { utils.Do_PosSelEvt_List(event, event.EventColumn(column), index); });
}

void TN6_OptionGridFrame::Grid2Dim_SelectCell(QTableWidget& table, int column, int row)
{
    // Every press on a data cell closes any open editor first.
    HideEditors();
    const int k = column - 1;
    if (k < 0 || row - 1 < 0)
        return;
    TGridOptionItem* option = OptionAtRow(table, row - 1, "Grid2Dim_SelectCell", 733, "TN6_OptionGridFrame::Grid2Dim_SelectCell");
    if (option == nullptr)
        return;
    currentCell_ = {option->Name, row - 1};
    currentColumn_ = k;
    // Finds the last column with index k that is shown, as UsableColumn does, but the lock is
    // checked only for list columns.
    auto found = std::find_if(option->Columns.rbegin(), option->Columns.rend(), [k](const TBitItem& c) { return c.ColumnIndex == k; });
    if (found == option->Columns.rend() || !(found->ShowFlag || Grid().IsColumnShown(*option, *found)))
        return;
    // List columns get the combo box and range columns the line edit; any other bind type gets no
    // editor.
    if (found->BindType == "list") {
        if (Grid().IsColumnLocked(*option, *found))
            return;
        std::vector<std::string> items;
        // Returns the stored value's position among the shown items; -1 leaves the combo box with
        // nothing selected.
        const int index = DimCol_GetStatus(*option, items);
        if (items.empty())
            return;
        // Blocking the signals keeps the refill from emitting any combo-box signal.
        const QSignalBlocker quiet(cbValue);
        cbValue->clear();
        for (const std::string& item : items)
            cbValue->addItem(QStr(item));
        cbValue->setCurrentIndex(index);
        // The tag names the table under the editor. HideEditors repaints that table, and
        // cbValueChange does nothing without a tag.
        cbValueTag_ = &table;
        PlaceEditor(*cbValue, table, column, row);
    } else if (found->BindType == "range") {
        edValue->setText(QString::number(DimCol_GetStatus(*option)));
        edValueTag_ = &table;
        PlaceEditor(*edValue, table, column, row);
    }
}

void TN6_OptionGridFrame::PlaceEditor(QWidget& editor, QTableWidget& table, int column, int row)
{
    const QRect cell = CellRect(table, column, row);
    const QPoint at = table.viewport()->mapTo(this, cell.topLeft());
    // The editor sits inside the cell's grid lines. For example, a 60x25 cell whose top-left maps
    // to (100,40) gets a 57x22 editor at (102,42).
    editor.setGeometry(at.x() + 2, at.y() + 2, cell.width() - 3, cell.height() - 3);
    editor.show();
    editor.raise();
    editor.setFocus();
    table.viewport()->update();
}

int TN6_OptionGridFrame::DimCol_GetStatus(TGridOptionItem& option, std::vector<std::string>& items)
{
    items.clear();
    if (option.Type != "2dim")
        throw tw::Error("DimCol_GetStatus(" + option.Type + ")  not ready !");
    // Uses the first column with the current index and needs it bound to a list.
    const auto column = std::find_if(option.Columns.begin(), option.Columns.end(), [this](const TBitItem& c) { return c.ColumnIndex == currentColumn_; });
    if (column == option.Columns.end() || !column->BoundFlag || column->BindType != "list")
        return -1;
    const std::int32_t value = StoredInt(GridNode().FindOrCreate(option.Name), column->Name, column->Default);
    const T2DimListObject& list = option.Lists[column->BindName];
    // A stored value past the list returns -1 with items left empty, so no drop-down opens.
    if (value >= static_cast<std::int32_t>(list.SelectItems.size()))
        return -1;
    int index = -1;
    // Items with a negative Value are left out of the drop-down, so positions shift. For example,
    // values -1, 0 and 1 show as two entries, and a stored 1 returns index 1.
    for (const T2DimListItem& item : list.SelectItems) {
        if (item.Value < 0)
            continue;
        if (item.Value == value)
            index = static_cast<int>(items.size());
        items.push_back(item.DisplayText);
    }
    return index;
}

std::int32_t TN6_OptionGridFrame::DimCol_GetStatus(TGridOptionItem& option)
{
    if (option.Type != "2dim")
        throw tw::Error("DimCol_GetStatus(" + option.Type + ")  not ready !");
    TBitItem* column = const_cast<TBitItem*>(option.FindColumn(currentColumn_));
    if (column == nullptr || !(column->ShowFlag || Grid().IsColumnShown(option, *column)))
        return -1;
    const std::int32_t value = StoredInt(GridNode().FindOrCreate(option.Name), column->Name, column->Default);
    if (column->BindType != "range")
        throw tw::Error("DimCol_GetStatus(" + option.Type + ")." + column->BindType + " not ready !");
    const T2DimRangeObject& range = option.Ranges[column->BindName];
    // The stored value is clamped into the range for display. For example, 300 with Max 255 shows
    // 255.
    return value > range.Max ? range.Max : value < range.Min ? range.Min : value;
}

void TN6_OptionGridFrame::DimCol_SetValue(TGridOptionItem& option, std::int32_t value)
{
    if (option.Type != "2dim")
        throw tw::Error("DimCol_SetValue(" + option.Type + ")  not ready !");
    const TBitItem* column = option.FindColumn(currentColumn_);
    if (column == nullptr || !(column->ShowFlag || Grid().IsColumnShown(option, *column)))
        return;
    TTreeStream& node = GridNode().FindOrCreate(option.Name);
    if (column->BindType == "list") {
        // The choice is the value-th item the drop-down showed: its display text may differ from its text.
        const T2DimListObject& list = option.Lists[column->BindName];
        std::vector<const T2DimListItem*> shown;
        for (const T2DimListItem& item : list.SelectItems) {
            if (item.Value >= 0)
                shown.push_back(&item);
        }
        const T2DimListItem* item = value >= 0 && value < static_cast<std::int32_t>(shown.size()) ? shown[static_cast<size_t>(value)] : nullptr;
        if (item == nullptr || item->Value >= static_cast<std::int32_t>(list.SelectItems.size()))
            throw tw::Error("DimCol_SetValue(" + option.Type + ") out of range !");
        // The item's Value is stored, not the drop-down position, and then its post-select
        // statements run.
        node.SetInt(column->Name, item->Value);
        List_PostSelect(option, *column, item->Value);
        return;
    }
    if (column->BindType != "range")
        throw tw::Error("DimCol_SetValue(" + option.Type + ")." + column->BindType + "  not ready !");
    const T2DimRangeObject& range = option.Ranges[column->BindName];
    // An out-of-range value is clamped, reported, and then stored anyway. For example, 300 with
    // range 0 to 255 stores 255.
    const std::int32_t stored = value > range.Max ? range.Max : value < range.Min ? range.Min : value;
    if (stored != value) {
        LastError = MsgText("err_out_of_range", " out of range ! ") + std::to_string(value);
        ShowErrorDialog(LastError);
    }
    node.SetInt(column->Name, stored);
}

void TN6_OptionGridFrame::cbValueChange(int index)
{
    // Ignored until a list editor has been opened.
    if (!cbValueTag_)
        return;
    TGridOptionItem* option = CurrentOption();
    // ChosenText keeps the trimmed text of the chosen entry, even when no current option is found.
    ChosenText = std::string(TrimText(cbValue->currentText().toStdString()));
    cbValue->hide();
    if (option != nullptr)
        DimCol_SetValue(*option, index);
    RedrawTables();
}

void TN6_OptionGridFrame::edValueExit()
{
    // Hiding first means the focus-out this causes finds the editor invisible and does not commit
    // twice.
    HideEditors();
    if (!edValueTag_)
        return;
    const std::string text(TrimText(edValue->text().toStdString()));
    const std::int32_t value = ParseTypedNumber(text);
    // ParseTypedNumber gives a negative value for invalid text, so negative numbers cannot be
    // entered either. The editor stays hidden and keeps its tag.
    if (value < 0) {
        LastError = MsgText("err_invalid_numeric", "invalid numerical format : ") + text;
        ShowErrorDialog(LastError);
        return;
    }
    // Clearing the tag makes any later exit without a new edit return early.
    edValueTag_ = nullptr;
    if (TGridOptionItem* option = CurrentOption())
        DimCol_SetValue(*option, value);
    RedrawTables();
}
