/*
 * Tests the sentence editor of the main window. Chosen mute, command and program-command items
 * append tokens to the editor. The editor's text is stored into new, inserted or modified
 * sentences. The tests also cover moving, deleting, generating and playing sentences, the number
 * display, the popups, row height and reloading on open. MainFormSentences fills a new project
 * with sounds and sentences and drives the form through its buttons, combo activations and view
 * selections. Each test checks the recorded calls, the groups of the last trigger and the selected
 * rows. A table test checks RemoveLastToken on its own.
 */
#include "tests/ui/MainFormCommandsFixture.h"
#include "tests/ui/RecordingUiServices.h"

#include "ui/MainForm.h"
#include "ui/RemoveLastToken.h"
#include "ui/SectionListModel.h"
#include "ui/SentenceListModel.h"

#include "audio/TwSection.h"
#include "audio/TwSectionTable.h"
#include "core/Global.h"
#include "project/Cststepprofile.h"
#include "project/Twgroup.h"
#include "project/Twtrigger.h"
#include "project/Twtriggertable.h"

#include <QAction>
#include <QHeaderView>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTreeView>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The recorded call that each sentence command produces when no sentence is selected.
constexpr const char* kNoSentence = "error: no sentence is selected !";

// The main window over a new project with sounds "a.wav", "b.wav", ... and sentences "s0", "s1", ...
class MainFormSentences : public MainFormCommands {
protected:
    // StartWith(3, 2) gives sounds a.wav, b.wav and c.wav and sentences "<play: s0.wav>" and
    // "<play: s1.wav>"; the views are refreshed after the model is filled.
    void StartWith(int sounds, int sentences, const std::string& chip = "N6V73KT")
    {
        StartWithProject(chip);
        model.Sections.SetCount(sounds);
        for (int i = 0; i < sounds; ++i)
            model.Sections.GetSection(i)->FileName.Set(std::string(1, static_cast<char>('a' + i)) + ".wav");
        for (int i = 0; i < sentences; ++i)
            Trigger().AddGroup()->SetText("<play: s" + std::to_string(i) + ".wav>");
        form.RefreshFileList();
        form.RefreshSentenceList();
        Recorder().Calls.clear();
    }

    // Every sentence test acts on the table's last trigger; dereferencing it requires the table to
    // hold at least one trigger.
    TTwTrigger& Trigger() const { return *project.TriggerTable().GetLastTrigger(); }

    // Clears the selection first, then selects whole rows; the order of the rows given does not
    // affect the selection.
    static void Select(QTreeView& view, const std::vector<int>& rows)
    {
        view.selectionModel()->clear();
        for (const int row : rows)
            view.selectionModel()->select(view.model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Reads the selection back row by row, so the result is always in ascending order.
    std::vector<int> SelectedRows() const
    {
        std::vector<int> rows;
        for (int row = 0; row < form.GroupList->rowCount(); ++row) {
            if (form.GroupVT->selectionModel()->isRowSelected(row))
                rows.push_back(row);
        }
        return rows;
    }

    // The texts the sentences were given, in table order ("s0", "new", ...).
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        // Uses the first text line of each group, or "" when a group has no lines.
        for (int i = 0; i < Trigger().Count(); ++i) {
            const std::vector<std::string>& lines = Trigger().GetGroup(i)->TextLines();
            names.push_back(lines.empty() ? "" : lines.front());
        }
        return names;
    }

    std::string Editor() const { return form.edGroup->toPlainText().toStdString(); }

    // setCurrentIndex alone does not emit activated, so the signal is emitted here to stand for a
    // user's choice.
    static void Choose(QComboBox& combo, int index)
    {
        combo.setCurrentIndex(index);
        emit combo.activated(index);
    }
};

// Each case gives editor lines, the lines expected after the cut, and a reason printed on failure.
TEST(RemoveLastToken, CutsTheLastTokenAndWhatFollowsIt)
{
    const struct {
        QStringList lines;
        QStringList left;
        const char* why;
    } cases[] = {
        {{"<play: a.wav> <mute: 0.5> "}, {"<play: a.wav>"}, "the blank after the remaining token goes too"},
        {{"<play: x.wav> ", "<play: y.wav> junk"}, {"<play: x.wav>"}, "an emptied last line goes, the line above is cut"},
        {{"hello", "world"}, {}, "lines without tokens are all deleted"},
        {{"<play: a.wav> "}, {}, "the only token leaves nothing"},
        {{"<play: a.wav>", "text", "<mute: 1> tail", "plain"}, {"<play: a.wav>"}, "lines between tokens go"},
        {{"a> b", "<c> "}, {"a>"}, "a stray '>' ends the trim"},
        {{""}, {}, "an empty editor stays empty"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RemoveLastToken(c.lines), c.left) << c.why;
}

TEST_F(MainFormSentences, MuteListsFollowTheChip)
{
    // On this chip the list has 51 entries in 0.05 S steps, so index 50 is 0.05 × 51 = 2.55 S.
    StartWith(0, 0, "N2KW8Re");
    ASSERT_EQ(form.cbMute->count(), 51);
    EXPECT_EQ(form.cbMute->itemText(0), "0.05 S");
    EXPECT_EQ(form.cbMute->itemText(50), "2.55 S");
    form.edGroup->setPlainText("abc");
    // The caret is put at the start to show that the token is still appended at the end.
    form.edGroup->moveCursor(QTextCursor::Start);
    Choose(*form.cbMute, 50);
    EXPECT_EQ(Editor(), "abc<mute: 2.55> ") << "tokens go at the end, wherever the caret is";

    // Indices 20 to 29 run from 2 S to 20 S, so this chip's list changes its step size partway
    // through.
    StartWith(0, 0, "N6V73KT");
    ASSERT_EQ(form.cbMute->count(), 48);
    EXPECT_EQ(form.cbMute->itemText(19), "1.00 S");
    EXPECT_EQ(form.cbMute->itemText(20), "2 S");
    EXPECT_EQ(form.cbMute->itemText(29), "20 S");
    EXPECT_EQ(form.cbMute->itemText(34), "120 S");
    EXPECT_EQ(form.cbMute->itemText(47), "510 S");
    EXPECT_TRUE(Editor().empty()) << "the editor is emptied when the project view opens";
    Choose(*form.cbMute, 47);
    Choose(*form.cbCmd, 0);
    Choose(*form.cbCmd, 0);
    Choose(*form.cbCmd, 1);
    EXPECT_EQ(Editor(), "<mute: 510> <Loop.Begin> <Loop.Begin> <Loop.End> ") << "the same item again inserts again";
    // Back removes "<Loop.End> " together with the blank after the token that remains.
    form.btnBack->click();
    EXPECT_EQ(Editor(), "<mute: 510> <Loop.Begin> <Loop.Begin>");
    form.btnClear->click();
    EXPECT_TRUE(Editor().empty());
}

TEST_F(MainFormSentences, ProgramCommandsComeFromTheCustomSteps)
{
    StartWith(0, 0);
    EXPECT_TRUE(form.gbPrgCmdList->isHidden()) << "the new project's program has no custom steps";
    // The expected token is built from the item's own text, so the test does not depend on how the
    // two steps are ordered.
    ASSERT_TRUE(project.CstStepProfile().ParseLine(
        {"beta { typical, 0x01A5, 0, na, na, na }", "Alpha { option, 0x02A5, 1, 0, 9, na }"}));
    form.ReloadCustomSteps(false);
    EXPECT_FALSE(form.gbPrgCmdList->isHidden());
    ASSERT_EQ(form.cbPrgCmd->count(), 2);
    Choose(*form.cbPrgCmd, 1);
    EXPECT_EQ(Editor(), "<" + form.cbPrgCmd->itemText(1).trimmed().toStdString() + "> ");

    // AppGlobal outlives the test, so the option is set back to false before the next check.
    AppGlobal().GuiOptions.HideProgramCommandList = true;
    form.ReloadCustomSteps(false);
    EXPECT_TRUE(form.gbPrgCmdList->isHidden()) << "hidden by the GUI option";
    AppGlobal().GuiOptions.HideProgramCommandList = false;
    project.CstStepProfile().Clear();
    form.ReloadCustomSteps(false);
    EXPECT_TRUE(form.gbPrgCmdList->isHidden()) << "hidden without steps";
}

TEST_F(MainFormSentences, AddSoundTakesTheSelectedSoundsInListOrder)
{
    StartWith(3, 0);
    // The rows are given as {2, 0}, yet the editor receives a then c, in list order.
    Select(*form.FileVT, {2, 0});
    form.btnAddAudioStep->click();
    EXPECT_EQ(Editor(), "<play: a.wav> <play: c.wav> ");
    form.btnClearClick();
    Select(*form.FileVT, {1});
    emit form.FileVT->doubleClicked(form.FileList->index(1, 1));
    EXPECT_EQ(Editor(), "<play: b.wav> ") << "a double click on a sound adds it";
}

TEST_F(MainFormSentences, NextModifyAndDoubleClickStoreAndLoadTheEditor)
{
    StartWith(2, 2);
    form.edGroup->setPlainText("<play: a.wav> ");
    // With 2 sentences, Next appends a third built from the editor, clears the editor and marks
    // the project modified.
    form.btnNext->click();
    EXPECT_TRUE(Editor().empty());
    ASSERT_EQ(form.GroupList->rowCount(), 3);
    EXPECT_EQ(Names().back(), "<play: a.wav> ");
    EXPECT_TRUE(project.Modified());

    form.edGroup->setPlainText("<play: b.wav> ");
    Select(*form.GroupVT, {0, 2});
    // Modify writes the editor into each selected sentence and keeps rows 0 and 2 selected.
    form.btnModify->click();
    EXPECT_EQ(Names(), (std::vector<std::string>{"<play: b.wav> ", "<play: s1.wav>", "<play: b.wav> "}));
    EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 2}));
    EXPECT_TRUE(Editor().empty());

    Select(*form.GroupVT, {1});
    emit form.GroupVT->doubleClicked(form.GroupList->index(1, 1));
    EXPECT_EQ(Editor(), Trigger().GetGroup(1)->GetStepsText());
    Select(*form.GroupVT, {0, 1});
    // The editor still holds sentence 1's steps from the double click above, because a two-row
    // selection loads nothing.
    form.GroupVTDblClick();
    EXPECT_EQ(Editor(), Trigger().GetGroup(1)->GetStepsText()) << "two selected sentences load nothing";
}

TEST_F(MainFormSentences, InsertPutsTheSentenceBeforeTheFirstSelectedOne)
{
    StartWith(0, 7);
    form.edGroup->setPlainText("new");
    Select(*form.GroupVT, {2, 5});
    // The new sentence goes before row 2, shifting rows 2 to 6 down by one, so the selection {2,
    // 5} becomes {3, 6}.
    form.btnInsertGroup->click();
    EXPECT_EQ(Names()[2], "new");
    EXPECT_EQ(Names()[3], "<play: s2.wav>");
    EXPECT_EQ(Names()[6], "<play: s5.wav>");
    EXPECT_EQ(SelectedRows(), (std::vector<int>{3, 6}));
    EXPECT_TRUE(Editor().empty());
}

TEST_F(MainFormSentences, MovesStopAtTheEnds)
{
    StartWith(0, 4);
    const std::vector<std::string> before = Names();
    Select(*form.GroupVT, {0, 2});
    // A move that would push any selected row past an end is refused as a whole.
    form.btnMoveGroupUp->click();
    EXPECT_EQ(Names(), before) << "with sentence 0 selected nothing moves";
    EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 2}));
    Select(*form.GroupVT, {1, 3});
    form.btnMoveDown->click();
    EXPECT_EQ(Names(), before) << "with the last sentence selected nothing moves";

    // With {1, 3} selected, up swaps rows 1 and 0 and rows 3 and 2, and the selection follows to
    // {0, 2}.
    form.btnMoveGroupUp->click();
    EXPECT_EQ(Names(), (std::vector<std::string>{"<play: s1.wav>", "<play: s0.wav>", "<play: s3.wav>", "<play: s2.wav>"}));
    EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 2}));
    form.btnMoveDown->click();
    EXPECT_EQ(Names(), before);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{1, 3}));
}

TEST_F(MainFormSentences, DeleteAsksAndRemovesTheSelectedSentences)
{
    StartWith(0, 4);
    Select(*form.GroupVT, {1, 3});
    // Each question takes the next queued answer; Cancel leaves all 4 sentences, then Yes removes
    // rows 1 and 3, and both questions are recorded.
    Recorder().Answers = {TAnswer::Cancel};
    form.btnDeleteGroup->click();
    EXPECT_EQ(Trigger().Count(), 4);
    Recorder().Answers = {TAnswer::Yes};
    form.btnDeleteGroup->click();
    EXPECT_EQ(Names(), (std::vector<std::string>{"<play: s0.wav>", "<play: s2.wav>"}));
    EXPECT_EQ(form.GroupList->rowCount(), 2);
    EXPECT_EQ(Recorder().Calls, QStringList(2, "ask: remove the selected setence(s) ?"));
}

TEST_F(MainFormSentences, CommandsWithoutSelectionReportIt)
{
    StartWith(0, 3);
    form.edGroup->setPlainText("kept");
    // Each of the six commands records the error once and leaves the table and the editor
    // unchanged.
    for (QPushButton* button : {form.btnModify, form.btnInsertGroup, form.btnDeleteGroup, form.btnMoveGroupUp,
                                form.btnMoveDown, form.btnPlay})
        button->click();
    EXPECT_EQ(Recorder().Calls, QStringList(6, kNoSentence));
    EXPECT_EQ(Trigger().Count(), 3);
    EXPECT_EQ(Editor(), "kept");
}

TEST_F(MainFormSentences, AutoGenerateMakesOneSentencePerSound)
{
    StartWith(3, 0);
    // An empty table is filled without a question; once it has sentences, No keeps them and Yes
    // regenerates them.
    form.btnAuto->click();
    EXPECT_TRUE(Recorder().Calls.isEmpty()) << "an empty table is filled without a question";
    EXPECT_EQ(Names(), (std::vector<std::string>{"<play: a.wav> ", "<play: b.wav> ", "<play: c.wav> "}));
    EXPECT_EQ(form.GroupList->rowCount(), 3);

    Trigger().GetGroup(0)->SetText("<mute: 1> ");
    Recorder().Answers = {TAnswer::No};
    form.btnAutoClick();
    EXPECT_EQ(Names()[0], "<mute: 1> ") << "No keeps the sentences";
    Recorder().Answers = {TAnswer::Yes};
    form.btnAutoClick();
    EXPECT_EQ(Names()[0], "<play: a.wav> ");
    EXPECT_EQ(Recorder().Calls, QStringList(2, "ask: all sentences will be removed and generate  a sentence for each "
                                               "sound file,  continue to do it ?"));
}

TEST_F(MainFormSentences, PlayShowsOneSentenceWithSteps)
{
    StartWith(0, 2);
    Trigger().AddGroup();
    form.RefreshSentenceList();
    // In turn: no selection gives the missing-sentence error, two rows give the multiple error,
    // row 2 (empty) gives the empty error, and row 1 opens the play window, the only modal
    // recorded.
    const std::vector<std::vector<int>> selections = {{}, {0, 1}, {2}, {1}};
    for (const std::vector<int>& rows : selections) {
        Select(*form.GroupVT, rows);
        form.btnPlay->click();
    }
    EXPECT_EQ(Recorder().Calls, (QStringList{kNoSentence, "error: to play multiple sentences is not supported !",
                                             "error: empty sentence !"}));
    EXPECT_EQ(Shown, QStringList{"TPlayForm"});
}

TEST_F(MainFormSentences, NumbersPopupsAndCaption)
{
    StartWith(0, 12);
    EXPECT_EQ(form.GroupList->index(11, 0).data().toString(), "11");
    EXPECT_EQ(form.GroupList->index(11, 1).data().toString().toStdString(), Trigger().GetGroup(11)->GetStepsText());
    // Hex display shows row 11 as "0x0B"; popAsInt switches back to decimal and becomes checked.
    form.asHex->trigger();
    EXPECT_EQ(form.GroupList->index(11, 0).data().toString(), "0x0B");
    EXPECT_FALSE(form.popAsInt->isChecked());
    form.popAsInt->trigger();
    EXPECT_EQ(form.GroupList->index(11, 0).data().toString(), "11");
    EXPECT_TRUE(form.popAsInt->isChecked());

    const QString caption = form.windowTitle();
    // The point lies 5 pixels inside column 1 with nothing selected, so delete is disabled and
    // insert is enabled.
    form.GroupVTContextPopup({form.GroupVT->header()->sectionPosition(1) + 5, 5});
    EXPECT_EQ(form.windowTitle(), caption) << "the caption stays the project's";
    EXPECT_FALSE(form.miGroupDelete->isEnabled());
    EXPECT_TRUE(form.miGroupInsert->isEnabled());
    // The menus are hidden after each check so that they do not stay open.
    form.popGroupVT->hide();
    Select(*form.GroupVT, {3});
    // Row 3 of 12 is neither first nor last, so both moves are enabled.
    form.GroupVTHeaderPopup({5, 5});
    EXPECT_TRUE(form.miGroupMoveUp->isEnabled());
    EXPECT_TRUE(form.miGroupMoveDown->isEnabled());
    form.popGroupVtHeader->hide();
}

TEST_F(MainFormSentences, RowsAre22HighInEveryLanguageAndStyle)
{
    StartWith(0, 2);
    // A non-ASCII file name checks that rows stay 22 pixels high with wide glyphs.
    Trigger().AddGroup()->SetText("<play: 声音.wav>");
    form.RefreshSentenceList();
    Select(*form.GroupVT, {1});
    const struct {
        QAction* language;
        const char* style;
    } cases[] = {{form.miEnglish, "Fusion"}, {form.miSimplifiedChinese, "Windows"}, {form.miTraditionalChinese, "Fusion"}};
    for (const auto& c : cases) {
        c.language->trigger();
        QStyle* style = QStyleFactory::create(c.style);
        // Parented to the form so the style is destroyed with it.
        style->setParent(&form);
        form.GroupVT->setStyle(style);
        for (int row = 0; row < form.GroupList->rowCount(); ++row)
            EXPECT_EQ(form.GroupVT->visualRect(form.GroupList->index(row, 1)).height(), 22)
                << c.language->text().toStdString() << " " << c.style << " row " << row;
    }
}

TEST_F(MainFormSentences, OpenShowsTheSentencesOfTheFileAndAnEmptyEditor)
{
    StartWith(0, 2);
    // Saves the two sentences, empties the table and fills the editor; opening the file with a No
    // answer restores 2 rows and the N6V73KT mute list of 48 entries, and empties the editor.
    Save();
    Trigger().SetCount(0);
    form.RefreshSentenceList();
    form.edGroup->setPlainText("<mute: 1> ");
    Recorder().Answers = {TAnswer::No};
    Recorder().Paths << ProjectPath();
    form.miOpenProjectClick();
    EXPECT_EQ(form.GroupList->rowCount(), 2);
    EXPECT_EQ(form.cbMute->count(), 48);
    EXPECT_TRUE(Editor().empty());
}

TEST_F(MainFormSentences, NextMakesATriggerWhenTheProjectHasNone)
{
    StartWith(0, 0);
    // With no trigger left, Next must create one before it can store the sentence.
    project.TriggerTable().SetCount(0);
    form.RefreshSentenceList();
    EXPECT_EQ(form.GroupList->rowCount(), 0);
    form.edGroup->setPlainText("<mute: 1> ");
    form.btnNext->click();
    ASSERT_EQ(project.TriggerTable().Count(), 1);
    EXPECT_EQ(form.GroupList->rowCount(), 1);
}

} // namespace
