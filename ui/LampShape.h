#pragma once

#include "ui/TColor.h"

#include <QWidget>

// The output lamp of the play window: a circle filled with its brush colour.
class TLampShape : public QWidget {
    Q_OBJECT
public:
    explicit TLampShape(QWidget* parent = nullptr);

    TColor BrushColour() const { return brush_; }
    void SetBrushColour(TColor colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor brush_;
};

// The lamp when no output is on: the dark grey of three-dimensional shadows.
inline constexpr TColor cl3DDkShadow = 3487029;
