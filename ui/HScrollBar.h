/*
 * Declares a self-drawn scroll bar whose range, page and position are 64-bit while its pixel
 * geometry is int. Setters recompute the thumb, repaint and emit propertiesModified; position
 * changes also emit scrolled with TrackScrollCode. A press on a button or the track starts a
 * repeating step, and dragging the thumb maps its pixel offset back to a position.
 */
#pragma once

#include <QRect>
#include <QTimer>
#include <QWidget>

#include <cstdint>

// The maker's horizontal scroll bar with a 64-bit range, drawn by itself: two arrow buttons,
// a dotted track and a gradient thumb with rounded corners. The vertical kind is only stored.
class THScrollBar : public QWidget {
    Q_OBJECT
public:
    enum TScrollBarKind { sbHorizontal, sbVertical };
    enum TItem { LeftButton, RightButton, Thumb, TrackLeft, TrackRight, NoItem };
    static constexpr int TrackScrollCode = 5;

    explicit THScrollBar(QWidget* parent = nullptr);

    void SetKind(TScrollBarKind kind) { kind_ = kind; }
    TScrollBarKind Kind() const { return kind_; }
    void SetMax(std::int64_t value);
    void SetMin(std::int64_t value);
    void SetPageSize(std::int64_t value);
    void SetPosition(std::int64_t value);
    std::int64_t Max() const { return max_; }
    std::int64_t Min() const { return min_; }
    std::int64_t Position() const { return position_; }
    std::int64_t PageSize() const { return pageSize_; }
    // The step of a track press; SetMax and SetMin reset it to a twentieth of the maximum, at
    // least 1.
    std::int64_t LargeChange = 0;
    std::int64_t MinStep = 1;
    // True when the thumb is as wide as the whole track.
    bool IsFull() const { return thumbSize_ >= trackLength_; }

    int ThumbSize() const { return thumbSize_; }
    QRect ThumbRect() const { return thumb_; }
    int ButtonWidth() const { return buttonWidth_; }
    // Per channel the mean of the two colours, rounded down (0x00BBGGRR).
    static std::uint32_t AvgColor(std::uint32_t x, std::uint32_t y);

signals:
    void scrolled(int code, qint64 position);
    void propertiesModified();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ComputeAreas();
    void LayoutAreas();
    void ComputePage();
    void ApplyMinimumThumb();
    TItem DetectActiveItem(int x) const;
    bool MovePage(int dx);
    void OnRepeatTimer();
    void PageTowards(std::int64_t lower, std::int64_t upper, std::int64_t step);
    void DrawButton(QPainter& painter, const QRect& area, bool left) const;
    void DrawBackground(QPainter& painter) const;
    void DrawPage(QImage& image) const;
    void DrawBorder(QPainter& painter) const;

    QTimer repeat_;
    TScrollBarKind kind_ = sbHorizontal;
    int trackLength_ = 0;
    int buttonWidth_ = 15;
    int mouseX_ = 0;
    bool thumbAtMinimum_ = false;
    // The least thumb width in pixels; thumbAtMinimum_ records that it was applied.
    int minThumbSize_ = 8;
    bool limitMode_ = false;
    std::int64_t max_ = 100;
    std::int64_t min_ = 0;
    std::int64_t position_ = 0;
    std::int64_t pageSize_ = 10;
    int thumbSize_ = 0;
    TItem active_ = NoItem;
    // thumb0_ is the thumb at offset 0 with its computed width; thumb_ is that rectangle moved to
    // the current position.
    QRect leftButton_, rightButton_, track_, thumb0_, thumb_;
    // The size at the last layout; a different size makes the next page computation or paint lay
    // out again.
    QSize laidOut_;
    std::int64_t upperLimit_ = 0;
    std::int64_t lowerLimit_ = 0;
    bool pressed_ = false;
};
