#include "tests/ui/UiTestSandbox.h"

#include "ui/QtUiServices.h"

#include "core/Global.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Hands the top modal window, once it is shown, to the hand, which must close it.
class ModalHand {
public:
    explicit ModalHand(std::function<void(QWidget&)> hand) : hand_(std::move(hand))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal != nullptr && modal->isVisible())
                hand_(*modal);
        });
        timer_.start(20);
    }

private:
    std::function<void(QWidget&)> hand_;
    QTimer timer_;
};

TEST(QtUiServices, SaveDialogShowsTheGivenTitle)
{
    const UiTestSandbox sandbox;
    QString title;
    const ModalHand hand([&](QWidget& dialog) {
        title = dialog.windowTitle();
        static_cast<QDialog&>(dialog).reject();
    });
    QtUiServices services;
    EXPECT_TRUE(services.SaveFile(QString::fromStdString(AppPath), "Projects|*.twp", false, "Save Project").isEmpty());
    EXPECT_EQ(title, "Save Project");
}

} // namespace
