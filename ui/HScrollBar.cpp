/*
 * Holds the horizontal scroll bar's arithmetic, mouse handling and painting. Products of 64-bit
 * range values and pixel lengths are taken in 128 bits so they cannot overflow before the
 * division, and results are clamped back. ComputePage derives the thumb's width and offset from
 * page size, range and position. DetectActiveItem classifies a press, and OnRepeatTimer steps the
 * position every 200 ms while the button is held. paintEvent draws into an image: buttons, dotted
 * track, gradient thumb, then the border.
 */
#include "ui/HScrollBar.h"

#include "ui/TColor.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Wide = __int128;

constexpr int RepeatMs = 200;

// Narrowing a 128-bit result saturates at the int64 limits instead of wrapping.
std::int64_t Clamp64(Wide value)
{
    constexpr Wide lo = std::numeric_limits<std::int64_t>::min();
    constexpr Wide hi = std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(std::clamp(value, lo, hi));
}

// a x b / c in 128 bits, clamped to 64; 0 for a zero divisor.
std::int64_t MulDiv(Wide a, Wide b, Wide c)
{
    // Example: MulDiv(300, 10, 100) is 30; with a huge max_ the product still stays exact.
    return c == 0 ? 0 : Clamp64(a * b / c);
}

int ClampInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Qt rectangles from the original's (left, top, right, bottom) with exclusive right and bottom.
QRect Area(int left, int top, int right, int bottom)
{
    // Example: Area(1, 1, 14, 18) spans (1,1) to (13,17), 13 wide and 17 high.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

} // namespace

THScrollBar::THScrollBar(QWidget* parent) : QWidget(parent)
{
    repeat_.setInterval(RepeatMs);
    connect(&repeat_, &QTimer::timeout, this, &THScrollBar::OnRepeatTimer);
    thumb0_.setLeft(-1);
}

std::uint32_t THScrollBar::AvgColor(std::uint32_t x, std::uint32_t y)
{
    std::uint32_t result = 0;
    for (int shift : {0, 8, 16})
        result |= ((((x >> shift) & 0xFF) + ((y >> shift) & 0xFF)) / 2) << shift;
    return result;
}

void THScrollBar::SetMax(std::int64_t value)
{
    // Only a maximum above the minimum is taken, yet propertiesModified is emitted even when the
    // value is refused or unchanged.
    if (value > min_ && value != max_) {
        max_ = value;
        // Example: a maximum of 1000 makes LargeChange 50; any maximum under 40 leaves it at 1.
        LargeChange = std::max<std::int64_t>(1, value / 20);
        ComputePage();
        update();
    }
    emit propertiesModified();
}

void THScrollBar::SetMin(std::int64_t value)
{
    if (value < max_) {
        // A negative minimum is raised to 0.
        value = std::max<std::int64_t>(0, value);
        if (value != min_) {
            min_ = value;
            // LargeChange follows max_, not the range between minimum and maximum.
            LargeChange = std::max<std::int64_t>(1, max_ / 20);
            ComputePage();
            update();
        }
    }
    emit propertiesModified();
}

void THScrollBar::SetPageSize(std::int64_t value)
{
    if (value != pageSize_) {
        pageSize_ = value;
        ComputePage();
        update();
    }
    emit propertiesModified();
}

void THScrollBar::SetPosition(std::int64_t value)
{
    // The position may not pass max_ minus five sixths of a page; with page 12 and max 100 that is
    // 100 - 10 = 90.
    const std::int64_t reserve = MulDiv(pageSize_, 5, 6);
    value = std::max(value, min_);
    // An equal value, after raising to min_, returns early: no scrolled signal, but properties are
    // still reported.
    if (value == position_) {
        emit propertiesModified();
        return;
    }
    // limitMode_ is set only inside PageTowards, so the limits bound just a track-repeat step.
    if (limitMode_)
        value = std::max(std::min(value, upperLimit_), lowerLimit_);
    if (Wide(value) + reserve > max_)
        value = Clamp64(Wide(max_) - reserve);
    // Keeps the position at 0 or above when the reserve exceeds max_.
    value = std::max<std::int64_t>(0, value);
    position_ = value;
    ComputePage();
    update();
    emit scrolled(TrackScrollCode, position_);
    emit propertiesModified();
}

void THScrollBar::ApplyMinimumThumb()
{
    // thumbAtMinimum_ is true only when the computed thumb was narrower than minThumbSize_.
    thumbAtMinimum_ = thumbSize_ < minThumbSize_;
    if (thumbAtMinimum_)
        thumbSize_ = minThumbSize_;
}

void THScrollBar::ComputeAreas()
{
    LayoutAreas();
    ComputePage();
}

void THScrollBar::LayoutAreas()
{
    // A zero-sized widget keeps the old areas and leaves laidOut_ unchanged, so the next check
    // lays out again.
    if (width() == 0 || height() == 0)
        return;
    laidOut_ = size();
    // Example: width 200 with 15-pixel buttons leaves a 170-pixel track.
    trackLength_ = width() - 2 * buttonWidth_;
    // This width uses all of max_; ComputePage recomputes it against max_ minus min_.
    thumbSize_ = ClampInt(MulDiv(trackLength_, pageSize_, max_));
    ApplyMinimumThumb();
    if (kind_ == sbHorizontal) {
        // Buttons sit inside the one-pixel border, and the track spans the space between them.
        leftButton_ = Area(1, 1, buttonWidth_ - 1, height() - 2);
        rightButton_ = Area(width() - buttonWidth_, 1, width() - 2, height() - 2);
        track_ = Area(buttonWidth_, 1, width() - buttonWidth_, height() - 1);
        thumb0_ = Area(0, 1, thumbSize_, height() - 2);
    }
}

void THScrollBar::ComputePage()
{
    // A hidden control hears of its size only when shown; the range setters must not wait.
    if (laidOut_ != size())
        LayoutAreas();
    // Example: page 10, range 0..100 and a 170 track give a 17-pixel thumb; the min keeps it no
    // wider than the track.
    thumbSize_ = ClampInt(std::min<std::int64_t>(MulDiv(pageSize_, trackLength_, Wide(max_) - min_), trackLength_));
    ApplyMinimumThumb();
    thumb0_.setRight(thumbSize_ - 1);
    // The offset scales by max_, not the range; position 50 of 100 on a 170 track is 85 pixels.
    std::int64_t offset = MulDiv(trackLength_, position_, max_);
    // A thumb that would run past the track's end is pinned against it.
    if (Wide(thumbSize_) + offset > trackLength_)
        offset = std::max(0, trackLength_ - thumbSize_);
    // The offset is then moved past the left button.
    offset += buttonWidth_;
    if (kind_ == sbHorizontal)
        thumb_ = thumb0_.translated(ClampInt(offset), 0);
}

THScrollBar::TItem THScrollBar::DetectActiveItem(int x) const
{
    if (kind_ != sbHorizontal)
        return NoItem;
    // The +1 terms give the pixel after each right edge to the area on its left, so a boundary
    // pixel counts as the button or the thumb.
    if (x <= leftButton_.right() + 1)
        return LeftButton;
    if (x > track_.right() + 1)
        return RightButton;
    if (x < thumb_.left())
        return TrackLeft;
    if (x > thumb_.right() + 1)
        return TrackRight;
    return Thumb;
}

void THScrollBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ComputeAreas();
    update();
}

void THScrollBar::mousePressEvent(QMouseEvent* event)
{
    active_ = DetectActiveItem(event->position().toPoint().x());
    mouseX_ = event->position().toPoint().x();
    // Only the arrow buttons have a pressed look, so only they repaint at once.
    if (active_ == LeftButton || active_ == RightButton)
        repaint();
    // A thumb press is a drag handled in mouseMoveEvent; for the others the first repeat step
    // comes after 200 ms.
    if (active_ == Thumb || active_ == NoItem)
        return;
    pressed_ = true;
    repeat_.start();
}

void THScrollBar::mouseMoveEvent(QMouseEvent* event)
{
    const int x = event->position().toPoint().x();
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // Outside a thumb drag the pointer's x is still tracked, so the repeat timer pages towards
    // where the pointer now is.
    if (active_ != Thumb) {
        mouseX_ = x;
        return;
    }
    if (x == mouseX_)
        return;
    // mouseX_ stays put when a track end stopped the thumb, so the next move is measured from the
    // same point.
    if (MovePage(x - mouseX_))
        mouseX_ = x;
    emit scrolled(TrackScrollCode, position_);
    emit propertiesModified();
}

void THScrollBar::mouseReleaseEvent(QMouseEvent*)
{
    pressed_ = false;
    active_ = NoItem;
    repaint();
}

bool THScrollBar::MovePage(int dx)
{
    const int oldLeft = thumb_.left();
    const int lowest = buttonWidth_;
    const int highest = buttonWidth_ + trackLength_ - thumbSize_;
    const int wanted = oldLeft + dx;
    // The outer max keeps the clamp's bounds in order when the thumb is as wide as the track or
    // wider.
    const int left = std::clamp(wanted, lowest, std::max(lowest, highest));
    thumb_.moveLeft(left);
    // An unchanged left leaves position_ alone; the result still tells whether the thumb followed
    // the whole move.
    if (left == oldLeft)
        return left == wanted;
    // The range is shortened by half a page. Example: max 100, page 10, track 170 and thumb 17 put
    // the far end at 153 pixels, mapping to 153 x 95 / 153 = 95.
    const Wide range = Wide(max_) - min_ - pageSize_ / 2;
    // The drag writes position_ directly, bypassing SetPosition's reserve, and mouseMoveEvent
    // emits the signals.
    position_ = std::min(max_, MulDiv(left - buttonWidth_, range, trackLength_ - thumbSize_));
    update();
    return left == wanted;
}

void THScrollBar::PageTowards(std::int64_t lower, std::int64_t upper, std::int64_t step)
{
    lowerLimit_ = lower;
    upperLimit_ = upper;
    limitMode_ = true;
    // The limits hold for this one SetPosition call only.
    SetPosition(Clamp64(Wide(position_) + step));
    limitMode_ = false;
}

void THScrollBar::OnRepeatTimer()
{
    // The timer restarts only after a step, so after a release the next tick ends the repeat and
    // clears the pressed look.
    repeat_.stop();
    if (!pressed_) {
        active_ = NoItem;
        repaint();
        return;
    }
    // Detected again from the last pointer x, so paging stops once the thumb reaches the pointer.
    active_ = DetectActiveItem(mouseX_);
    const Wide range = Wide(max_) - min_;
    switch (active_) {
    case LeftButton:
        SetPosition(Clamp64(Wide(position_) - MinStep));
        break;
    case RightButton:
        SetPosition(Clamp64(Wide(position_) + MinStep));
        break;
    case TrackLeft:
        // Paging left cannot go below range x button width / track; range 100, 15-pixel buttons
        // and a 170 track give 8.
        PageTowards(MulDiv(range, buttonWidth_, trackLength_), Clamp64(range), -LargeChange);
        break;
    case TrackRight: {
        // The upper bound is the position plus, in range units, the pointer's distance past the
        // thumb's left edge and half a thumb, capped at the track's free length.
        const int d = std::min(mouseX_ - thumb_.left() + thumbSize_ / 2, trackLength_ - thumbSize_);
        PageTowards(0, Clamp64(Wide(position_) + MulDiv(range, d, trackLength_)), LargeChange);
        break;
    }
    default:
        return;
    }
    repeat_.start();
}

void THScrollBar::DrawButton(QPainter& painter, const QRect& area, bool left) const
{
    const bool pressed = active_ == (left ? LeftButton : RightButton);
    painter.fillRect(area, fromTColor(clBtnFace));
    const QColor topLeft = fromTColor(pressed ? clBlack : clWhite);
    const QColor bottomRight = fromTColor(pressed ? clWhite : clDarkEdge);
    painter.setPen(topLeft);
    painter.drawLine(area.topLeft(), area.topRight());
    painter.drawLine(area.topLeft(), area.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.topRight(), area.bottomRight());
    if (pressed) {
        painter.setPen(fromTColor(clGray));
        painter.drawLine(area.left() + 1, area.top() + 1, area.right() - 1, area.top() + 1);
        painter.drawLine(area.left() + 1, area.top() + 1, area.left() + 1, area.bottom() - 1);
    }
    painter.setPen(fromTColor(clBlack));
    const int y0 = (area.height() + 1 - 2) / 2;
    // The arrow is three columns narrowing to a tip, 6, 4 and 1 pixels high, pointing left or
    // right.
    const int x = area.left() + (left ? 7 : 6);
    const int inner = left ? x - 1 : x + 1;
    const int tip = left ? x - 2 : x + 2;
    painter.drawLine(x, y0, x, y0 + 5);
    painter.drawLine(inner, y0 + 1, inner, y0 + 4);
    painter.drawPoint(tip, y0 + 2);
}

void THScrollBar::DrawBackground(QPainter& painter) const
{
    // A 2-pixel-wide tile of silver dots and white, alternating on each row, repeated from the
    // track's corner so the dots line up.
    QImage pattern(2, std::max(1, track_.height()), QImage::Format_RGB32);
    for (int y = 0; y < pattern.height(); ++y) {
        for (int x = 0; x < 2; ++x)
            pattern.setPixelColor(x, y, fromTColor((x + y) % 2 == 0 ? clSilverDots : clWhite));
    }
    painter.setBrushOrigin(track_.topLeft());
    painter.fillRect(track_, QBrush(pattern));
}

void THScrollBar::DrawPage(QImage& image) const
{
    // c and d are exclusive right and bottom edges.
    const int a = thumb_.left();
    const int b = thumb_.top();
    const int c = thumb_.right() + 1;
    const int d = thumb_.bottom() + 1;
    const auto pixel = [&](int x, int y) { return toTColor(image.pixelColor(x, y)); };
    const auto put = [&](int x, int y, TColor colour) {
        if (image.rect().contains(x, y))
            image.setPixelColor(x, y, fromTColor(colour));
    };
    // The corner pixels nearest each corner, outermost first: the corner and its two edge
    // neighbours get the background back; the next two along each edge and the diagonal blend.
    struct TCorner { int x, y, dx, dy; };
    const TCorner corners[] = {{a, b, 1, 1}, {a, d - 1, 1, -1}, {c - 1, b, -1, 1}, {c - 1, d - 1, -1, -1}};
    const QRect inside = image.rect();
    TColor saved[4][3][3] = {};
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                const int x = corners[k].x + i * corners[k].dx;
                const int y = corners[k].y + j * corners[k].dy;
                // A corner pixel that lies outside the image is saved as white.
                saved[k][i][j] = inside.contains(x, y) ? pixel(x, y) : clWhite;
            }
        }
    }
    const int rows = d - b + 1;
    double level = 220;
    for (int y = b + 1; y <= d - 1; ++y) {
        // The inner rows fade from grey 220 by 90/rows per row; a 16-pixel-high thumb (rows 17)
        // darkens about 5.3 per row.
        const int grey = static_cast<int>(std::lround(level));
        // The same value in all three channels of 0x00BBGGRR gives a grey.
        const TColor colour = static_cast<TColor>(grey | grey << 8 | grey << 16);
        for (int x = a; x < c; ++x)
            put(x, y, colour);
        level -= 90.0 / rows;
    }
    // The edges are drawn after the fill so they overwrite it: white top, dark bottom, light left,
    // grey right.
    for (int x = a; x < c; ++x) {
        put(x, b, clWhite);
        put(x, d - 1, clDarkEdge);
    }
    for (int y = b; y < d; ++y) {
        put(a, y, clLightEdge);
        put(c - 1, y, clGray);
    }
    for (int k = 0; k < 4; ++k) {
        const auto at = [&](int i, int j) { return QPoint(corners[k].x + i * corners[k].dx, corners[k].y + j * corners[k].dy); };
        // Restoring these after the edges are drawn is what takes the square corner away.
        for (auto [i, j] : {std::pair{0, 0}, {1, 0}, {0, 1}})
            put(at(i, j).x(), at(i, j).y(), saved[k][i][j]);
        for (auto [i, j] : {std::pair{2, 0}, {0, 2}, {1, 1}}) {
            const QPoint p = at(i, j);
            if (inside.contains(p))
                put(p.x(), p.y(), AvgColor(pixel(p.x(), p.y()), saved[k][i][j]));
        }
    }
}

void THScrollBar::DrawBorder(QPainter& painter) const
{
    const QRect all = rect();
    painter.setPen(fromTColor(clGray));
    painter.drawLine(all.topLeft(), all.topRight());
    painter.drawLine(all.topLeft(), all.bottomLeft());
    painter.setPen(fromTColor(clWhite));
    painter.drawLine(all.bottomLeft(), all.bottomRight());
    painter.drawLine(all.topRight(), all.bottomRight());
}

void THScrollBar::paintEvent(QPaintEvent*)
{
    // A size not laid out yet, such as one never passed through resizeEvent, is laid out here.
    if (laidOut_ != size())
        ComputeAreas();
    // Drawing into an image first lets DrawPage read back the pixels under the thumb.
    QImage image(size(), QImage::Format_RGB32);
    image.fill(fromTColor(clBtnFace));
    if (kind_ == sbHorizontal) {
        {
            QPainter painter(&image);
            DrawButton(painter, leftButton_, true);
            DrawButton(painter, rightButton_, false);
            DrawBackground(painter);
        }
        DrawPage(image);
        QPainter painter(&image);
        DrawBorder(painter);
    }
    // A vertical bar gets only the button-face fill.
    QPainter(this).drawImage(0, 0, image);
}
