/*
 * Drives the N2 program dialog against a sandbox holding four program modules and an N2 project:
 * choosing programs from the list, reading the pin grid and option grid by cell text and by
 * sampled pixel colours, toggling pin flags by double click, editing values in combo editors that
 * open over a clicked cell, and closing with OK or Escape. The fixture fills the chip map before
 * setting the body, and Open sets the project's solution before InitTexts and show, so each
 * showing starts from the project. Errors appear only as lines in the recording services.
 */
#include "tests/ui/RecordingUiServices.h"
#include "tests/ui/UiTestSandbox.h"

#include "ui/OwnerDrawGrid.h"
#include "ui/SelectProgramForm_N2.h"

#include "core/Global.h"
#include "project/Projecttw.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>

namespace {

// Compared with the colour of pin and option cells that have nothing to edit.
constexpr TColor Grey = 0x646464;
// The head texts of the eight pin columns, 1 to 8.
const QStringList PinNames = {"P00", "P01", "P02", "P03", "P04", "P05", "P06", "P07"};

// A program folder with a module for each N2 program (version 1.0.0.<index>) and an N2 project.
class N2DialogTest : public ::testing::Test {
protected:
    N2DialogTest()
    {
        // Modules 0 to 3, one per program in the list.
        for (int index = 0; index < 4; ++index)
            WriteModule(index);
        sandbox.LoadMsgBook("8re.apnote.serial1\tSerial note\tSerial tw\tSerial cn\r\n");
        // Entries with Id 0 are left out of the map.
        for (const TChipDetails& chip : ChipTable) {
            if (chip.Id != 0)
                chips[chip.Id] = chip;
        }
        project.SetChipMap(&chips);
        project.ResetProject();
        project.SetBody("N2KW8Re");
    }

    void WriteModule(int index) const
    {
        const std::string name = "SYS/APP/N2KW8Re.0" + std::to_string(index) + ".bin";
        // The explicit length 3 keeps the zero bytes, which a string built from a plain char
        // pointer would stop at; char(index) adds the final byte, the last part of the version.
        sandbox.Write(name, std::string("\x12\x34\x56\x78") + std::string("\x01\x00\x00", 3) + char(index));
    }

    // Shows the dialog on the project's program.
    void Open(const std::string& solution)
    {
        project.SetSolution(solution);
        form.InitTexts();
        form.show();
    }

    void Choose(QComboBox* combo, int index)
    {
        // Editors must be visible to be chosen from; only the program list may be used without
        // that check.
        ASSERT_TRUE(combo->isVisible() || combo == form.cbProgram);
        combo->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which is the signal the dialog handles
        // for a user's choice, so it is emitted by hand.
        emit combo->activated(index);
    }

    void Click(TOwnerDrawGrid* grid, int row, int column)
    {
        // Clicks the centre of the cell in viewport coordinates.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(row, column).center());
    }

    // The press of the first click, then the second one.
    void DoubleClick(TOwnerDrawGrid* grid, int row, int column)
    {
        Click(grid, row, column);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(row, column).center());
    }

    QStringList RowTexts(TOwnerDrawGrid* grid, int row) const
    {
        QStringList texts;
        // Column 0 holds the row heads, so texts start at column 1.
        for (int column = 1; column < grid->columnCount(); ++column)
            texts << grid->CellText(row, column);
        return texts;
    }

    QStringList OptionLabels() const
    {
        QStringList labels;
        // Row 0 is the head row, so labels start at row 1.
        for (int row = 1; row < form.sgOptions->rowCount(); ++row)
            labels << form.sgOptions->CellText(row, 0);
        return labels;
    }

    // Whether the cell holds a dark pixel inside its lines.
    bool HasMark(TOwnerDrawGrid* grid, int row, int column)
    {
        const QImage image = grid->viewport()->grab().toImage();
        // Shrinks the rect by 1 and 2 pixels to skip the grid lines; a lightness below 100 counts
        // as dark.
        const QRect rect = grid->CellRect(row, column).adjusted(1, 1, -2, -2);
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                if (image.pixelColor(x, y).lightness() < 100)
                    return true;
            }
        }
        return false;
    }

    // The colour of a cell near its top-left corner, clear of text and check mark.
    QColor CellColour(TOwnerDrawGrid* grid, int row, int column)
    {
        const QRect rect = grid->CellRect(row, column);
        // Two pixels inside the corner, clear of the grid line.
        return PixelOf(*grid->viewport(), rect.left() + 2, rect.top() + 2);
    }

    UiTestSandbox sandbox;
    TProjectTW::ChipMap chips;
    TProjectTW project;
    TSelectProgramForm_N2 form{project};
};

TEST_F(N2DialogTest, SolutionInAnotherCaseSelectsButtonsAndItsPins)
{
    // "Buttons" matches program 3 ignoring case, and the dialog keeps the lower-case name.
    Open("Buttons");
    EXPECT_EQ(form.cbProgram->currentIndex(), 3);
    EXPECT_EQ(form.ProgramName, "buttons");
    // 0xFD leaves only bit 1 clear, matching P01, whose sentence and trigger cells are grey below.
    EXPECT_EQ(form.PullHighMask, 0xFDu);
    EXPECT_EQ(form.AutoIncMask, 0xFDu);
    EXPECT_EQ(form.txVersion->text(), "1.0.0.3");
    EXPECT_EQ(project.AppVersion, "1.0.0.3");
    // Row 0 holds the pin heads and row 1 repeats them; rows 3 and 4 are Trigger Mode and Auto
    // Sentence +1.
    ASSERT_EQ(form.sgSetting->rowCount(), 5);
    EXPECT_EQ(RowTexts(form.sgSetting, 0), PinNames);
    EXPECT_EQ(RowTexts(form.sgSetting, 1), PinNames);
    // Sentences are numbered over the pins that have one, skipping P01: 0, then 1 to 6.
    EXPECT_EQ(RowTexts(form.sgSetting, 2), QStringList({"0", "", "1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(RowTexts(form.sgSetting, 3), QStringList({"EUR", "", "EUR", "EUR", "EUR", "EUR", "EUR", "EUR"}));
    EXPECT_EQ(form.sgSetting->CellText(3, 0), "Trigger Mode");
    EXPECT_EQ(form.sgSetting->CellText(4, 0), "Auto Sentence +1");
    EXPECT_EQ(CellColour(form.sgSetting, 3, 2), fromTColor(Grey)) << "P01 has no trigger mode";
    EXPECT_EQ(CellColour(form.sgSetting, 2, 2), fromTColor(Grey)) << "P01 has no sentence";
    EXPECT_EQ(OptionLabels(), QStringList({"Driving Mode of Audio", "NonSleep", "Output Signal", "External Reset"}));
    // Opening on a known program shows no error or question.
    EXPECT_TRUE(Recorder().Calls.isEmpty()) << Recorder().Calls.join("\n").toStdString();
}

TEST_F(N2DialogTest, EveryProgramLoadsItsModuleAndSetsItsPins)
{
    struct Case {
        int index;
        std::uint32_t pullHighMask, autoIncMask;
        int optionRows, ioRows;
    };
    // optionRows excludes the head row, hence rowCount c.optionRows + 1; only buttons has the
    // trigger and auto rows, so 5 pin-grid rows instead of 3.
    const Case cases[] = {{0, 0x0D, 0x08, 5, 3}, {1, 0x0D, 0x08, 4, 3}, {2, 0x3D, 0x10, 5, 3}, {3, 0xFD, 0xFD, 4, 5}};
    Open("pulse");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Choose(form.cbProgram, c.index);
        EXPECT_EQ(form.PullHighMask, c.pullHighMask);
        EXPECT_EQ(form.AutoIncMask, c.autoIncMask);
        EXPECT_EQ(form.sgOptions->rowCount(), c.optionRows + 1);
        EXPECT_EQ(form.sgSetting->rowCount(), c.ioRows);
        EXPECT_EQ(project.AppVersion, "1.0.0." + std::to_string(c.index));
        EXPECT_EQ(form.txVersion->text(), QString("1.0.0.%1").arg(c.index));
    }
    EXPECT_EQ(project.Solution(), "pulse") << "only OK copies the program name";
}

TEST_F(N2DialogTest, Serial1ShowsTheBitOrderRowAndTheSentenceHint)
{
    Open("serial1");
    // serial1 adds a last option row for the bit order, which program 1 does not have.
    EXPECT_EQ(OptionLabels().last(), "Order of Command Bits");
    EXPECT_EQ(form.Memo->toPlainText(), "Serial note");
    QWidget& note = *form.Memo->viewport();
    // Sampled near the bottom-right corner, away from the text.
    EXPECT_EQ(PixelOf(note, note.width() - 3, note.height() - 3), QColor(255, 255, 225)) << "the note is on the info colour";
    // Row 2 spans all eight pin columns for the hint, so each single cell text is empty.
    EXPECT_EQ(form.sgSetting->columnSpan(2, 1), 8) << "the hint is written once across the row";
    EXPECT_EQ(RowTexts(form.sgSetting, 2), QStringList(8, ""));
    EXPECT_EQ(CellColour(form.sgSetting, 2, 1), fromTColor(clWhite));
    Choose(form.cbProgram, 1);
    EXPECT_EQ(OptionLabels().last(), "External Reset");
}

TEST_F(N2DialogTest, Serial3GreysThePinsWithoutPullHigh)
{
    Open("serial3");
    for (int pin = 0; pin < 8; ++pin) {
        // In serial3 P01, P06 and P07 have no pull-high.
        const bool grey = pin == 1 || pin == 6 || pin == 7;
        EXPECT_EQ(CellColour(form.sgSetting, 1, pin + 1), fromTColor(grey ? Grey : clWhite)) << "P0" << pin;
    }
}

TEST_F(N2DialogTest, DoubleClickTogglesPullHighAndAutoIncrementEvenOnGreyPins)
{
    project.PullHigh = 0;
    project.AutoIncrement = 0;
    Open("buttons");
    // Row 1, column 2 is P01's pull-high: it flips bit 1 (0x02) though greyed, and the cell stays
    // grey.
    DoubleClick(form.sgSetting, 1, 2);
    EXPECT_EQ(form.PullHigh, 0x02) << "P01 flips although it has no pull-high";
    EXPECT_EQ(CellColour(form.sgSetting, 1, 2), fromTColor(Grey));
    EXPECT_FALSE(HasMark(form.sgSetting, 1, 1));
    DoubleClick(form.sgSetting, 1, 1);
    EXPECT_TRUE(HasMark(form.sgSetting, 1, 1)) << "the check mark of P00";
    EXPECT_EQ(CellColour(form.sgSetting, 1, 1), fromTColor(clWhite));
    // Row 4, column 4 is P03's auto increment, bit 3 = 0x08; the second double click clears it
    // again.
    DoubleClick(form.sgSetting, 4, 4);
    EXPECT_EQ(form.AutoIncrement, 0x08);
    DoubleClick(form.sgSetting, 4, 4);
    EXPECT_EQ(form.AutoIncrement, 0);
    // Double clicks on the sentence row and on the head row leave the pull-high at 0x01 | 0x02 =
    // 0x03.
    DoubleClick(form.sgSetting, 2, 3);
    DoubleClick(form.sgSetting, 0, 3);
    EXPECT_EQ(form.PullHigh, 0x03) << "other rows and the heads change nothing";
}

TEST_F(N2DialogTest, OptionEditorStoresTheChoiceOfEachRow)
{
    struct Case {
        int row;
        int index;
        std::function<int(const TSelectProgramForm_N2&)> value;
        QString text;
    };
    // Each option row offers two values; the last case sets the driving mode back to its first
    // value, PWM.
    const Case cases[] = {
        {1, 1, [](const auto& f) { return int(f.DacOut); }, "DAC"},
        {2, 1, [](const auto& f) { return int(f.NonSleep); }, "IC nonsleep"},
        {3, 1, [](const auto& f) { return f.OutSignal; }, "BLA, output low when playing"},
        {4, 1, [](const auto& f) { return int(f.ExtReset); }, "P02 =external reset"},
        {5, 1, [](const auto& f) { return int(f.MsbFirst); }, "MSB first"},
        {1, 0, [](const auto& f) { return int(f.DacOut); }, "PWM"},
    };
    Open("serial1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Click(form.sgOptions, c.row, 1);
        ASSERT_TRUE(form.cbValue->isVisible());
        EXPECT_EQ(form.cbValue->count(), 2);
        // The editor opens exactly over the clicked cell.
        EXPECT_EQ(form.cbValue->geometry().topLeft(), form.sgOptions->CellRect(c.row, 1).topLeft());
        Choose(form.cbValue, c.index);
        EXPECT_EQ(c.value(form), c.index);
        EXPECT_FALSE(form.cbValue->isVisible());
        EXPECT_EQ(form.sgOptions->CellText(c.row, 1), c.text);
    }
    Click(form.sgOptions, 1, 1);
    EXPECT_EQ(form.cbValue->currentIndex(), 0) << "the current value is preselected";
    // After focus moves to the memo and the form is resized, the editor must be hidden.
    form.Memo->setFocus();
    QApplication::processEvents();
    form.resize(form.width() + 10, form.height());
    EXPECT_FALSE(form.cbValue->isVisible());
}

TEST_F(N2DialogTest, TriggerModeEditorOnlyOnPinsWithAMode)
{
    Open("buttons");
    // Column 2 is P01, which has no trigger mode, so no editor opens.
    Click(form.sgSetting, 3, 2);
    EXPECT_FALSE(form.cbValue2->isVisible()) << "P01 has no trigger mode";
    Click(form.sgSetting, 3, 3);
    ASSERT_TRUE(form.cbValue2->isVisible());
    // Six modes; index 5 shows as On/Off and is stored in TgMode[2], the mode of P02 in column 3.
    EXPECT_EQ(form.cbValue2->count(), 6);
    Choose(form.cbValue2, 5);
    EXPECT_EQ(form.TgMode[2], 5);
    EXPECT_FALSE(form.cbValue2->isVisible());
    EXPECT_EQ(form.sgSetting->CellText(3, 3), "On/Off");
    EXPECT_EQ(CellColour(form.sgSetting, 3, 3), fromTColor(0xFFFFDC));
    Click(form.sgSetting, 3, 4);
    ASSERT_TRUE(form.cbValue2->isVisible());
    Click(form.sgSetting, 1, 4);
    EXPECT_FALSE(form.cbValue2->isVisible()) << "another cell hides the editor";
    Click(form.sgSetting, 3, 4);
    // The press opens the program list's popup; hidePopup closes it again before the check.
    QTest::mousePress(form.cbProgram, Qt::LeftButton);
    form.cbProgram->hidePopup();
    EXPECT_FALSE(form.cbValue2->isVisible()) << "a click on the program list hides it";
}

// Whether a head cell is drawn marked (blue text).
bool HeadMarked(TOwnerDrawGrid* grid, int row, int column)
{
    const QImage image = grid->viewport()->grab().toImage();
    const QRect rect = grid->CellRect(row, column);
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Blue above 150 with red below 100 counts as a pixel of blue head text.
            if (pixel.blue() > 150 && pixel.red() < 100)
                return true;
        }
    }
    return false;
}

TEST_F(N2DialogTest, AnEditorOpensOnTheCellClickedAndClosesWhenItsValueIsTaken)
{
    struct Case {
        const char* name;
        int row, column, choice;
        // The head cell of the clicked cell and the one beside it that must stay unmarked.
        QPoint head, neighbour;
    };
    // QPoint x is the column and y the row: pin cells mark their column head in row 0, option
    // cells their row head in column 0.
    const Case cases[] = {
        {"P02 trigger mode", 3, 3, 2, {3, 0}, {4, 0}},
        {"P05 trigger mode", 3, 6, 1, {6, 0}, {7, 0}},
        {"driving mode", 1, 1, 1, {0, 1}, {0, 2}},
        {"output signal", 3, 1, 1, {0, 3}, {0, 4}},
    };
    Open("buttons");
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool pins = c.column > 1;
        TOwnerDrawGrid* grid = pins ? form.sgSetting : form.sgOptions;
        QComboBox* editor = pins ? form.cbValue2 : form.cbValue;
        // Snapshots the modes so that only the clicked pin may differ afterwards.
        const std::array<std::int32_t, 8> modes = form.TgMode;
        Click(grid, c.row, c.column);
        ASSERT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->geometry().topLeft(), grid->CellRect(c.row, c.column).topLeft());
        EXPECT_TRUE(HeadMarked(grid, c.head.y(), c.head.x()));
        EXPECT_FALSE(HeadMarked(grid, c.neighbour.y(), c.neighbour.x())) << "the head beside it is not marked";
        Choose(editor, c.choice);
        QApplication::processEvents();
        EXPECT_FALSE(form.cbValue->isVisible());
        EXPECT_FALSE(form.cbValue2->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), grid) << "the focus stays on the grid";
        EXPECT_EQ(grid->currentRow(), c.row);
        EXPECT_EQ(grid->currentColumn(), c.column);
        std::array<std::int32_t, 8> expected = modes;
        if (pins)
            expected[static_cast<size_t>(c.column - 1)] = c.choice;
        EXPECT_EQ(form.TgMode, expected) << "no other pin changed";
        // Down moves the current cell, which must not open an editor.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_FALSE(editor->isVisible()) << "moving the current cell opens no editor";
    }
    // Across the cases, driving mode took choice 1 (DAC) and output signal 1; the untouched
    // options stay false.
    EXPECT_TRUE(form.DacOut);
    EXPECT_EQ(form.OutSignal, 1);
    EXPECT_FALSE(form.NonSleep);
    EXPECT_FALSE(form.ExtReset);
}

TEST_F(N2DialogTest, OkCopiesTheResultsCancelKeepsTheProject)
{
    // The project starts with P00 pulled high (0x01) and P04 in mode 2.
    project.PullHigh = 0x01;
    project.SetTgMode(4, 2);
    Open("serial1");
    EXPECT_EQ(form.TgMode[4], 2);
    Choose(form.cbProgram, 3);
    DoubleClick(form.sgSetting, 1, 3);
    Click(form.sgSetting, 3, 5);
    Choose(form.cbValue2, 4);
    Click(form.sgOptions, 3, 1);
    Choose(form.cbValue, 1);
    // Escape cancels: the form hides and the solution, pull-high, P04's mode and output signal
    // stay as the project had them.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(project.Solution(), "serial1");
    EXPECT_EQ(project.PullHigh, 0x01);
    EXPECT_EQ(project.GetTgMode(4), 2);
    EXPECT_EQ(project.OutSignal, 0);
    EXPECT_EQ(project.AppVersion, "1.0.0.3") << "the module of the last choice stays loaded";

    form.show();
    // The second showing starts again from serial1, index 0, not from the cancelled choice.
    EXPECT_EQ(form.cbProgram->currentIndex(), 0) << "each show starts from the project";
    Choose(form.cbProgram, 3);
    DoubleClick(form.sgSetting, 1, 3);
    Click(form.sgSetting, 3, 5);
    Choose(form.cbValue2, 4);
    Click(form.sgOptions, 2, 1);
    Choose(form.cbValue, 1);
    // OK copies all results: 0x01 plus P02's bit 0x04 gives 0x05, P04 takes mode 4, and NonSleep
    // is on.
    form.OkButton()->click();
    EXPECT_EQ(project.Solution(), "buttons");
    EXPECT_EQ(project.PullHigh, 0x05);
    EXPECT_EQ(project.GetTgMode(4), 4);
    EXPECT_TRUE(project.NonSleep);
}

TEST_F(N2DialogTest, UnknownSolutionOpensWithoutProgramAndIsKept)
{
    project.PullHigh = 0x21;
    Open("serial3");
    // serial3 is shown and rejected first, so the unknown solution must clear what that showing
    // filled in.
    form.reject();
    Open("my own program");
    EXPECT_EQ(form.cbProgram->currentIndex(), -1);
    EXPECT_EQ(form.PullHighMask, 0u);
    EXPECT_EQ(form.AutoIncMask, 0u);
    EXPECT_EQ(form.txVersion->text(), "");
    // Without a program the head row and five option rows remain, all empty and grey.
    EXPECT_EQ(form.sgOptions->rowCount(), 6);
    for (int row = 1; row < 6; ++row) {
        EXPECT_EQ(form.sgOptions->CellText(row, 1), "") << row;
        EXPECT_EQ(CellColour(form.sgOptions, row, 1), fromTColor(Grey)) << row;
    }
    EXPECT_EQ(RowTexts(form.sgSetting, 1), QStringList(8, ""));
    EXPECT_EQ(CellColour(form.sgSetting, 1, 1), fromTColor(Grey));
    EXPECT_EQ(CellColour(form.sgSetting, 2, 1), fromTColor(Grey));
    Click(form.sgOptions, 1, 1);
    EXPECT_FALSE(form.cbValue->isVisible());
    // Neither a click on an option nor a double click on a pin changes anything here.
    DoubleClick(form.sgSetting, 1, 1);
    form.OkButton()->click();
    EXPECT_EQ(project.Solution(), "my own program");
    EXPECT_EQ(project.PullHigh, 0x21) << "nothing to edit without a program";
}

TEST_F(N2DialogTest, AMissingModuleIsReportedAndTheDialogStaysUsable)
{
    // With module 2 gone, choosing serial3 must report it and leave the version empty.
    std::filesystem::remove(sandbox.Path("SYS/APP/N2KW8Re.02.bin"));
    Open("serial1");
    Choose(form.cbProgram, 2);
    // Exactly one error, naming the program whose module is missing.
    EXPECT_EQ(Recorder().Calls, QStringList({"error: System Error !\n\nmodule not found : serial3"}));
    EXPECT_EQ(form.txVersion->text(), "");
    // The option editor still opens after the error.
    Click(form.sgOptions, 5, 1);
    EXPECT_TRUE(form.cbValue->isVisible());
}

TEST_F(N2DialogTest, ValuesNoEditorGivesAreShownEmptyAndKept)
{
    // P03's value 7 and output signal 9 have no entry in their editors, so both cells show empty.
    project.PinConfig[3] = 7;
    project.OutSignal = 9;
    Open("buttons");
    EXPECT_EQ(form.sgSetting->CellText(3, 4), "");
    EXPECT_EQ(form.sgOptions->CellText(3, 1), "");
    Click(form.sgSetting, 3, 4);
    ASSERT_TRUE(form.cbValue2->isVisible());
    // -1: the editor selects nothing for a value it does not list.
    EXPECT_EQ(form.cbValue2->currentIndex(), -1);
    // OK with the editors untouched keeps both values and shows no message.
    form.OkButton()->click();
    EXPECT_TRUE(Recorder().Calls.isEmpty()) << Recorder().Calls.join("\n").toStdString();
    EXPECT_EQ(project.PinConfig[3], 7);
    EXPECT_EQ(project.OutSignal, 9);
}

} // namespace
