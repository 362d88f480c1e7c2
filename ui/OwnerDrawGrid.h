#pragma once

#include "ui/TColor.h"

#include <QTableWidget>

#include <functional>

class QPainter;

// A grid whose first row and column are fixed heads and whose cells are all painted by the
// owner. Cells hold their texts; the grid itself edits nothing and draws no lines of its own.
class TOwnerDrawGrid : public QTableWidget {
    Q_OBJECT
public:
    using DrawCell = std::function<void(QPainter& painter, int row, int column, const QRect& rect)>;

    TOwnerDrawGrid(int columns, int rowHeight, QWidget* parent = nullptr);

    // Sets the row count; rows keep their height and every cell an item (fixed ones never current).
    void SetRowCount(int rows);
    void SetCellText(int row, int column, const QString& text);
    QString CellText(int row, int column) const;
    // The cell's place in the viewport.
    QRect CellRect(int row, int column) const;

    // The width that shows every text of the column in bold, at least the minimum.
    int FittingWidth(int column, int minimum) const;

    // The head cell: raised face, text centred, blue and bold when its row or column is selected.
    void DrawHeadCell(QPainter& painter, int row, int column, const QRect& rect) const;
    // The bottom line of a data cell, and its right line when asked.
    static void DrawCellLines(QPainter& painter, const QRect& rect, bool rightLine);

    // Hides an editor placed over a cell. The focus it held comes back to the grid itself: left
    // to the focus chain, it would move the current cell on to the next one.
    void HideEditor(QWidget& editor);

    DrawCell OnDrawCell;

private:
    int rowHeight_;
};
