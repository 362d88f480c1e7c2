/*
 * A table whose delegate hands the painting of every cell to the OnDrawCell callback, with
 * headers, the built-in grid and in-place editing switched off. SetRowCount gives each row the
 * fixed height and each cell an item, and SetCellText creates the items of row 0 and column 0
 * without flags so they act as fixed heads. The owner paints heads with DrawHeadCell and data-cell
 * borders with DrawCellLines, while FittingWidth sizes a column from its texts. HideEditor takes
 * the focus back before hiding an editor laid over a cell.
 */
#include "ui/OwnerDrawGrid.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

constexpr TColor HeadFace = 0xC8C8C8;
constexpr TColor GridLine = 0xB4B4B4;
constexpr int TextMargin = 8;

// Hands the painting of every cell to the grid's owner.
class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    explicit OwnerDrawDelegate(TOwnerDrawGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Without a callback the cell stays blank; the delegate never falls back to the default
        // painting.
        if (!grid_.OnDrawCell)
            return;
        // Saving and restoring around the callback keeps a font or pen the owner sets, as
        // DrawHeadCell does, from carrying over to the next cell.
        painter->save();
        grid_.OnDrawCell(*painter, index.row(), index.column(), option.rect);
        painter->restore();
    }

private:
    TOwnerDrawGrid& grid_;
};

} // namespace

TOwnerDrawGrid::TOwnerDrawGrid(int columns, int rowHeight, QWidget* parent) : QTableWidget(parent), rowHeight_(rowHeight)
{
    setColumnCount(columns);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Lowers the minimum so that rowHeight_ can make rows smaller than the style's default section
    // size.
    verticalHeader()->setMinimumSectionSize(1);
    setShowGrid(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::StrongFocus);
    setItemDelegate(new OwnerDrawDelegate(*this));
}

void TOwnerDrawGrid::SetRowCount(int rows)
{
    // Spans are dropped so that each cell of the resized grid is drawn on its own.
    clearSpans();
    setRowCount(rows);
    // Every row, old or new, is set back to rowHeight_, and every cell's text is cleared.
    for (int row = 0; row < rows; ++row) {
        setRowHeight(row, rowHeight_);
        for (int column = 0; column < columnCount(); ++column)
            SetCellText(row, column, {});
    }
}

void TOwnerDrawGrid::SetCellText(int row, int column, const QString& text)
{
    QTableWidgetItem* cell = item(row, column);
    if (cell == nullptr) {
        cell = new QTableWidgetItem;
        // Head items get no flags, so they can't be selected or become current; an item that
        // already exists keeps its flags, so only its creation decides this.
        if (row == 0 || column == 0)
            cell->setFlags(Qt::NoItemFlags);
        setItem(row, column, cell);
    }
    cell->setText(text);
}

QString TOwnerDrawGrid::CellText(int row, int column) const
{
    const QTableWidgetItem* cell = item(row, column);
    // A cell without an item reads as an empty text.
    return cell != nullptr ? cell->text() : QString();
}

QRect TOwnerDrawGrid::CellRect(int row, int column) const
{
    return visualRect(model()->index(row, column));
}

int TOwnerDrawGrid::FittingWidth(int column, int minimum) const
{
    // Measured in bold because DrawHeadCell makes a selected head bold. Example: with a minimum of
    // 40 and a widest text of 50 pixels, the result is 58.
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int width = minimum;
    for (int row = 0; row < rowCount(); ++row)
        width = std::max(width, metrics.horizontalAdvance(CellText(row, column)) + TextMargin);
    return width;
}

void TOwnerDrawGrid::DrawHeadCell(QPainter& painter, int row, int column, const QRect& rect) const
{
    painter.fillRect(rect, fromTColor(HeadFace));
    // A cell of the head row turns bold when its column is current, and a cell of the head column
    // when its row is current; the corner cell (0,0) never does.
    const bool selected = (row == 0 && column != 0 && column == currentColumn()) || (column == 0 && row != 0 && row == currentRow());
    QFont font = painter.font();
    font.setBold(selected);
    painter.setFont(font);
    painter.setPen(fromTColor(selected ? clBlue : clBlack));
    painter.drawText(rect, Qt::AlignCenter, CellText(row, column));
    // White top and left edges with gray right and bottom edges give the raised face; the far
    // edges are pulled in by one pixel.
    const QRect edge = rect.adjusted(0, 0, -1, -1);
    painter.setPen(fromTColor(clWhite));
    painter.drawLine(edge.topLeft(), edge.topRight());
    painter.drawLine(edge.topLeft(), edge.bottomLeft());
    painter.setPen(fromTColor(clGray));
    painter.drawLine(edge.topRight(), edge.bottomRight());
    painter.drawLine(edge.bottomLeft(), edge.bottomRight());
}

void TOwnerDrawGrid::DrawCellLines(QPainter& painter, const QRect& rect, bool rightLine)
{
    const QRect edge = rect.adjusted(0, 0, -1, -1);
    painter.setPen(fromTColor(GridLine));
    painter.drawLine(edge.bottomLeft(), edge.bottomRight());
    if (rightLine)
        painter.drawLine(edge.topRight(), edge.bottomRight());
}

void TOwnerDrawGrid::HideEditor(QWidget& editor)
{
    if (editor.hasFocus())
        setFocus();
    editor.hide();
}
