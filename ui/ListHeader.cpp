/*
 * Paints each header cell as an image: the caption centred on black, every pixel row OR-ed with a
 * shade of the gradient, and a grey line on the right edge. Per-column minimum widths are kept by
 * resizing any section that becomes narrower, whether the user or the code made it so. Every
 * resize of the header is announced through Resized.
 */
#include "ui/ListHeader.h"

#include "ui/TColor.h"

#include <QPainter>

namespace {

// The caption colour, the gradient's top level, its drop per row and its fixed blue part.
constexpr TColor kCaptionColour = 13158600;
constexpr int kGradientTop = 96;
constexpr int kGradientStep = 4;
constexpr int kGradientBlue = 110;

} // namespace

TListHeader::TListHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsMovable(false);
    setStretchLastSection(false);
    connect(this, &QHeaderView::sectionResized, this, [this](int column, int, int size) { KeepMinimum(column, size); });
}

void TListHeader::SetMinimumWidth(int column, int width)
{
    if (column < 0)
        return;
    // Columns added between the old size and the new one get a minimum of 0, which never forces a
    // width; negative columns are ignored.
    if (column >= static_cast<int>(minimumWidths_.size()))
        minimumWidths_.resize(column + 1, 0);
    minimumWidths_[column] = width;
    KeepMinimum(column, sectionSize(column));
}

int TListHeader::MinimumWidth(int column) const
{
    return column >= 0 && column < static_cast<int>(minimumWidths_.size()) ? minimumWidths_[column] : 0;
}

void TListHeader::KeepMinimum(int column, int size)
{
    // A column the header does not have yet keeps its stored minimum for later. resizeSection
    // emits sectionResized again with the minimum, which passes this check, so no loop follows.
    if (column < count() && size < MinimumWidth(column))
        resizeSection(column, MinimumWidth(column));
}

QSize TListHeader::sizeHint() const
{
    return {QHeaderView::sizeHint().width(), Height};
}

QImage TListHeader::CellImage(QSize size, const QString& caption) const
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setFont(font());
    painter.setPen(fromTColor(kCaptionColour));
    const QFontMetrics metrics(font());
    const int left = (size.width() - metrics.horizontalAdvance(caption)) / 2;
    const int top = (size.height() - metrics.height()) / 2;
    painter.drawText(left, top + metrics.ascent(), caption);
    // Each pixel row is OR-ed with its shade of the gradient.
    painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    for (int row = 0; row < size.height(); ++row) {
        // Rows darken by 4 from 96: row 0 is 96 and row 23 of a 24-high cell is 4. The mask wraps
        // taller rows back into 0 to 255.
        const int level = (kGradientTop - kGradientStep * row) & 0xFF;
        painter.setPen(QColor(level, level, kGradientBlue));
        painter.drawLine(0, row, size.width() - 1, row);
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(fromTColor(clGray));
    painter.drawLine(size.width() - 1, 0, size.width() - 1, size.height() - 1);
    return image;
}

void TListHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid() || model() == nullptr)
        return;
    painter->drawImage(rect.topLeft(), CellImage(rect.size(), model()->headerData(logicalIndex, orientation()).toString()));
}

void TListHeader::resizeEvent(QResizeEvent* event)
{
    QHeaderView::resizeEvent(event);
    emit Resized();
}
