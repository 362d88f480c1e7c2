/*
 * Checks the real Qt desktop services: the title of the save dialog and the texts of the Yes, No
 * and Cancel buttons in each language. ModalHand polls every 20 ms for the active modal widget and
 * passes it to a callback, which reads it and must close it so the blocking call can return.
 */
#include "tests/ui/UiTestSandbox.h"

#include "ui/Language.h"
#include "ui/QtUiServices.h"

#include "core/Global.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Hands the top modal window, once it is shown, to the hand, which must close it.
class ModalHand {
public:
    explicit ModalHand(std::function<void(QWidget&)> hand) : hand_(std::move(hand))
    {
        // The timer fires inside the modal dialog's own event loop, which is the only way to reach
        // the dialog while the service call blocks.
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal != nullptr && modal->isVisible())
                hand_(*modal);
        });
        timer_.start(20);
    }

private:
    std::function<void(QWidget&)> hand_;
    // Declared after hand_, so the timer is destroyed first and cannot call a destroyed hand.
    QTimer timer_;
};

TEST(QtUiServices, SaveDialogShowsTheGivenTitle)
{
    const UiTestSandbox sandbox;
    QString title;
    const ModalHand hand([&](QWidget& dialog) {
        title = dialog.windowTitle();
        // Rejecting the dialog makes SaveFile return an empty path.
        static_cast<QDialog&>(dialog).reject();
    });
    QtUiServices services;
    EXPECT_TRUE(services.SaveFile(QString::fromStdString(AppPath), "Projects|*.twp", false, "Save Project").isEmpty());
    EXPECT_EQ(title, "Save Project");
}

TEST(QtUiServices, QuestionButtonsSpeakTheChosenLanguage)
{
    const UiTestSandbox sandbox;
    const struct {
        const char* code;
        QStringList buttons;
    } cases[] = {
        {"tw", {"是(&Y)", "否(&N)", "取消"}},
        {"cn", {"是(&Y)", "否(&N)", "取消"}},
        {"en", {"&Yes", "&No", "Cancel"}},
    };
    for (const auto& c : cases) {
        // "tw" and "cn" both expect the same button texts.
        SelectQtLanguage(c.code);
        QStringList buttons;
        const ModalHand hand([&](QWidget& dialog) {
            auto& box = static_cast<QMessageBox&>(dialog);
            for (const QMessageBox::StandardButton button : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
                buttons << box.button(button)->text();
            // Cancel closes the box, so Ask returns Cancel.
            box.button(QMessageBox::Cancel)->click();
        });
        EXPECT_EQ(QtUiServices().Ask("?"), TAnswer::Cancel) << c.code;
        EXPECT_EQ(buttons, c.buttons) << c.code;
    }
}

} // namespace
