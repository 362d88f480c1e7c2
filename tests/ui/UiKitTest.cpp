/*
 * Covers small shared pieces of the UI layer: TColor conversion, turning file filters into Qt
 * filters, the ways errors reach the recorded error box, and help-context captions. It also covers
 * dialog key handling, saving and restoring window geometry in a profile, and language codes from
 * a locale. Each test builds its own widgets or values, and those that need recorded calls or
 * stored settings make a UiTestSandbox first.
 */
#include "tests/ui/RecordingUiServices.h"
#include "tests/ui/UiTestSandbox.h"

#include "ui/Guard.h"
#include "ui/HelpContext.h"
#include "ui/Language.h"
#include "ui/ModifyMp3SectionForm.h"
#include "ui/ResampleForm_N2.h"
#include "ui/ResampleForm_N6.h"
#include "ui/TColor.h"
#include "ui/TwDialog.h"
#include "ui/UiWarningBeep.h"

#include "core/Cfgprofile.h"
#include "core/Global.h"
#include "platform/Error.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

// TColor holds red in the low byte, green in the next and blue in the third: 13000 is 50 × 256 +
// 200, so red 200, green 50 and blue 0. Each case is converted both ways.
TEST(UiKit, TColorNumbersAreBlueGreenRed)
{
    const struct {
        TColor Colour;
        QColor Expected;
    } cases[] = {
        {clRed, QColor(255, 0, 0)},
        {clBlue, QColor(0, 0, 255)},
        {clNavy, QColor(0, 0, 128)},
        {clTeal, QColor(0, 128, 128)},
        {13172680, QColor(200, 255, 200)},
        {13000, QColor(200, 50, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fromTColor(c.Colour), c.Expected) << c.Colour;
        EXPECT_EQ(toTColor(c.Expected), c.Colour);
    }
}

// Each label|patterns pair becomes "label (patterns)" with ';' turned into a space, and the pairs
// are joined by ";;".
TEST(UiKit, FileFilterBecomesQtFilter)
{
    EXPECT_EQ(QtFileFilter("Sound Files( *.wav , *.mp3)|*.wav;*.mp3|All Files|*.*"),
        "Sound Files( *.wav , *.mp3) (*.wav *.mp3);;All Files (*.*)");
}

TEST(UiKit, EscapedExceptionsGoToTheErrorBoxAndTheProgramCarriesOn)
{
    UiTestSandbox sandbox;
    // Guarded catches the throw and sends its message to the error box instead of letting it
    // escape.
    Guarded([] { throw tw::Error("System Error ! { TEST, 1}"); });
    // An exception that escapes an event handler reaches the application object's backstop.
    QTimer::singleShot(0, [] { throw std::runtime_error("from the event loop"); });
    // The wait lets the zero-delay timer fire inside the event loop, so its exception has passed
    // through the backstop before the check.
    QTest::qWait(20);
    // The core's error box and the sound side's warning beep go the same way.
    ShowErrorBox("core box");
    UiWarningBeep().Beep();
    EXPECT_EQ(Recorder().Calls, QStringList({"error: System Error ! { TEST, 1}", "error: from the event loop", "error: core box", "beep"}));
}

// Widgets and actions are visited depth first in creation order, and the lookup is asked once for
// each one that has a help number. A group box gets its title padded with two spaces on each side.
// Other texts are replaced as returned, an empty answer leaves the old text, and unnumbered
// widgets are never asked.
TEST(UiKit, CaptionsByHelpContextDepthFirstInCreationOrder)
{
    QWidget root;
    auto* group = new QGroupBox("group", &root);
    auto* inner = new QPushButton("inner", group);
    auto* button = new QPushButton("button", &root);
    auto* action = new QAction("action", &root);
    auto* unnumbered = new QPushButton("unnumbered", &root);
    auto* emptyText = new QPushButton("keeps", &root);
    SetHelpContext(group, 720);
    SetHelpContext(inner, 701);
    SetHelpContext(button, 605);
    SetHelpContext(action, 101);
    SetHelpContext(emptyText, 999);
    const std::map<int, std::string> texts = {{720, "Mute"}, {701, "Add Sound >>"}, {605, "Build"}, {101, "&Open Project"}};
    std::vector<int> order;
    ApplyHelpContextTexts(&root, [&](int number) {
        order.push_back(number);
        auto it = texts.find(number);
        return it == texts.end() ? std::string() : it->second;
    });
    EXPECT_EQ(order, (std::vector<int>{720, 701, 605, 101, 999}));
    EXPECT_EQ(group->title(), "  Mute  ");
    EXPECT_EQ(inner->text(), "Add Sound >>");
    EXPECT_EQ(button->text(), "Build");
    EXPECT_EQ(action->text(), "&Open Project");
    EXPECT_EQ(unnumbered->text(), "unnumbered");
    EXPECT_EQ(emptyText->text(), "keeps");
}

// Escape must reject the MP3 form, leaving it hidden with result Rejected, while the N2 resample
// form ignores it and stays open.
TEST(UiKit, EscapeClosesTheDialogsThatAllowIt)
{
    UiTestSandbox sandbox;
    TModifyMp3SectionForm mp3;
    TResampleForm_N2 n2;
    for (TTwDialog* dialog : {static_cast<TTwDialog*>(&mp3), static_cast<TTwDialog*>(&n2)}) {
        dialog->show();
        QTest::keyClick(dialog, Qt::Key_Escape);
    }
    EXPECT_FALSE(mp3.isVisible());
    EXPECT_EQ(mp3.result(), QDialog::Rejected);
    EXPECT_TRUE(n2.isVisible());
}

// Return inside the rate editor must not trigger the default button, so the dialog is still open
// afterwards.
TEST(UiKit, EnterInAnEditorDoesNotAcceptTheDialog)
{
    UiTestSandbox sandbox;
    TResampleForm_N6 form;
    form.show();
    form.edSampleRate->setFocus();
    QTest::keyClicks(form.edSampleRate, "8000");
    QTest::keyClick(form.edSampleRate, Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
}

// Geometry is saved under keys that start with "w." and restored onto another window. A stored
// zero keeps the present value: zero left keeps x 7 from move(7, 8) while top 40 is restored, and
// zero width keeps the 300 already there.
TEST(UiKit, GeometryRoundTripsAndZeroKeepsThePresentValue)
{
    UiTestSandbox sandbox;
    QWidget window;
    window.move(30, 40);
    window.resize(300, 200);
    TCfgProfile profile;
    SaveGeometry(window, profile, "w.");
    QWidget other;
    other.move(5, 6);
    other.resize(50, 60);
    RestoreGeometry(other, profile, "w.");
    EXPECT_EQ(other.pos(), window.pos());
    EXPECT_EQ(other.size(), window.size());
    profile["w.left"].Number = 0;
    profile["w.width"].Number = 0;
    other.move(7, 8);
    RestoreGeometry(other, profile, "w.");
    EXPECT_EQ(other.pos(), QPoint(7, 40));
    EXPECT_EQ(other.width(), 300);
}

// zh_TW and zh_HK map to tw, zh_CN and zh_SG to cn, and the other locales tried, including empty
// and C, fall back to en; a code without a language, such as jp, names nothing.
TEST(UiKit, LanguageCodesFromTheLocale)
{
    const struct {
        const char* Locale;
        const char* Code;
        const char* Name;
    } cases[] = {
        {"zh_TW.UTF-8", "tw", "traditional_chinese"}, {"zh_HK", "tw", "traditional_chinese"}, {"zh_CN.UTF-8", "cn", "simplified_chinese"},
        {"zh_SG", "cn", "simplified_chinese"}, {"ja_JP.UTF-8", "en", "english"}, {"", "en", "english"}, {"C", "en", "english"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LanguageCodeOfLocale(c.Locale), c.Code) << c.Locale;
        EXPECT_EQ(LanguageNameOfCode(LanguageCodeOfLocale(c.Locale)), c.Name);
    }
    EXPECT_EQ(LanguageNameOfCode("jp"), "");
}
