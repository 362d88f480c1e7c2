/*
 * Checks THScrollBar, a horizontal scroll bar with a 64-bit range: how Max sets LargeChange, how
 * refused ranges still signal, how Position is clamped, how the thumb is sized and kept in its
 * track, and how the bar reacts to dragging, a held button and painting. Each check builds a Bar,
 * which only sets the size to 215 by 17 pixels, so the thumb and button arithmetic has known
 * numbers.
 */
#include "tests/ui/UiTestSandbox.h"

#include "ui/HScrollBar.h"
#include "ui/TColor.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

namespace {

struct Bar : THScrollBar {
    Bar() { resize(215, 17); }
};

} // namespace

TEST(HScrollBar, MaxSetsTheLargeChange)
{
    const struct {
        std::int64_t Max;
        std::int64_t LargeChange;
    } cases[] = {{40, 2}, {10, 1}, {1000, 50}};
    for (const auto& c : cases) {
        Bar bar;
        bar.SetMax(c.Max);
        EXPECT_EQ(bar.LargeChange, c.LargeChange) << c.Max;
    }
}

TEST(HScrollBar, RefusedRangesStillReportTheirCall)
{
    Bar bar;
    QSignalSpy modified(&bar, &THScrollBar::propertiesModified);
    // After these three calls Max stays 100, Min is 0 and LargeChange is 0, yet propertiesModified
    // is emitted once for each call.
    bar.SetMax(0);
    bar.SetMin(100);
    bar.SetMin(-5);
    EXPECT_EQ(bar.Max(), 100);
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.LargeChange, 0);
    EXPECT_EQ(modified.count(), 3);
}

TEST(HScrollBar, PositionKeepsAReserveOfFiveSixthsOfThePage)
{
    Bar bar;
    QSignalSpy scrolled(&bar, &THScrollBar::scrolled);
    // A request for 100 gives 92; scrolled is emitted once, carrying 5 and the new position.
    bar.SetPosition(100);
    EXPECT_EQ(bar.Position(), 92);
    ASSERT_EQ(scrolled.count(), 1);
    EXPECT_EQ(scrolled.first().at(0).toInt(), 5);
    EXPECT_EQ(scrolled.first().at(1).toLongLong(), 92);
    // A negative request is clamped to 0.
    bar.SetPosition(-3);
    EXPECT_EQ(bar.Position(), 0);
}

TEST(HScrollBar, ThumbHasAMinimumAndFillsTheTrackForAWholePage)
{
    Bar bar;
    // With Max at 1000000 the thumb is held at its 8-pixel minimum.
    bar.SetMax(1000000);
    EXPECT_EQ(bar.ThumbSize(), 8);
    EXPECT_FALSE(bar.IsFull());
    // A page equal to Max fills the track: 215 less two 15-pixel buttons, that is 185 pixels.
    bar.SetPageSize(1000000);
    EXPECT_EQ(bar.ThumbSize(), 215 - 2 * 15);
    EXPECT_TRUE(bar.IsFull());
}

TEST(HScrollBar, RangesNearTheSixtyFourBitLimitStayInside)
{
    constexpr std::int64_t huge = std::numeric_limits<std::int64_t>::max();
    Bar bar;
    // Max, page and position near the int64 limit; the checks require the position and the thumb
    // to stay within their bounds there.
    bar.SetMax(huge);
    bar.SetPageSize(huge / 2);
    bar.SetPosition(huge - 1);
    EXPECT_GE(bar.Position(), 0);
    EXPECT_LE(bar.Position(), huge);
    EXPECT_GE(bar.ThumbRect().left(), bar.ButtonWidth());
    EXPECT_LE(bar.ThumbRect().right(), bar.width() - bar.ButtonWidth());
    EXPECT_GT(bar.ThumbSize(), 8);
}

TEST(HScrollBar, DraggingPastTheEndStopsAtTheEnd)
{
    Bar bar;
    bar.show();
    const QPoint grip = bar.ThumbRect().center();
    QTest::mousePress(&bar, Qt::LeftButton, {}, grip);
    // QTest::mouseMove sends no held button, so a QMouseEvent with the left button among its
    // buttons is sent directly, 1000 pixels past the grip.
    QMouseEvent move(QEvent::MouseMove, QPointF(grip.x() + 1000, grip.y()), QPointF(), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &move);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(grip.x() + 1000, grip.y()));
    // The thumb's right edge stops on the last pixel before the right button.
    EXPECT_EQ(bar.ThumbRect().right(), bar.width() - bar.ButtonWidth() - 1);
    EXPECT_LE(bar.Position(), bar.Max());
    EXPECT_GT(bar.Position(), 90);
}

TEST(HScrollBar, HoldingTheRightButtonRepeats)
{
    Bar bar;
    bar.show();
    // Pressing 5 pixels from the right edge hits the right button; after 450 ms the held press
    // must have stepped the position at least twice.
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(bar.width() - 5, 8));
    QTest::qWait(450);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(bar.width() - 5, 8));
    EXPECT_GE(bar.Position(), 2);
}

TEST(HScrollBar, PaintsTheThumbGradientOverTheDottedTrack)
{
    Bar bar;
    bar.SetPosition(40);
    const QRect thumb = bar.ThumbRect();
    const QImage image = bar.grab().toImage();
    // The first gradient row is light grey, the track beside the thumb alternates dots and white.
    const QColor top = image.pixelColor(thumb.center().x(), thumb.top() + 1);
    EXPECT_EQ(top.red(), top.blue());
    EXPECT_GE(top.red(), 200);
    const QColor below = image.pixelColor(thumb.center().x(), thumb.bottom() - 1);
    EXPECT_LT(below.red(), top.red());
    const int x = bar.ButtonWidth() + 2;
    // Neighbouring track pixels differ along a row but match diagonally, the pattern of
    // alternating dots.
    EXPECT_NE(image.pixelColor(x, 5), image.pixelColor(x + 1, 5));
    EXPECT_EQ(image.pixelColor(x, 5), image.pixelColor(x + 1, 6));
    // AvgColor halves each channel sum and truncates: (255+1)/2 is 0x80, (255+2)/2 is 0x80 and
    // (255+3)/2 is 0x81, giving 0x808081.
    EXPECT_EQ(THScrollBar::AvgColor(0xFFFFFF, 0x010203), 0x808081u);
}
