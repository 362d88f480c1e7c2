/*
 * Draws the lamp as a black-outlined, antialiased circle filled with its brush colour, and
 * repaints whenever the colour is set.
 */
#include "ui/LampShape.h"

#include <QPainter>

TLampShape::TLampShape(QWidget* parent) : QWidget(parent), brush_(cl3DDkShadow)
{
    setFixedSize(24, 24);
}

void TLampShape::SetBrushColour(TColor colour)
{
    brush_ = colour;
    update();
}

void TLampShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(fromTColor(brush_));
    // A 24 by 24 widget gives a side of 22 at offset 1, which leaves room for the pen around the
    // circle.
    const int side = std::min(width(), height()) - 2;
    painter.drawEllipse(QRect((width() - side) / 2, (height() - side) / 2, side, side));
}
