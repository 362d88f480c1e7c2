/*
 * Drives the sound-parameter dialogs inside a UiTestSandbox and checks each against a table of
 * inputs and expected outcomes. The MP3 bit-rate and MP3 resample tests set a value, then read
 * back both the combo box text and the getter. The N6 resample test types into the rate editor and
 * checks its text colour and the OK button. The SBC test loads a message book record before
 * showing the form, then counts combo items and recorded calls. The ReplaceAudioFile tests back
 * the form with FakeTable, whose sections only report a path, and check the error label and OK
 * button as paths are typed or chosen through the recorded open dialog.
 */
#include "tests/ui/RecordingUiServices.h"
#include "tests/ui/UiTestSandbox.h"

#include "ui/ModifyMp3SectionForm.h"
#include "ui/ModifySbcSectionForm.h"
#include "ui/ReplaceAudioFileForm.h"
#include "ui/ResampleForm_MP3.h"
#include "ui/ResampleForm_N6.h"
#include "ui/TColor.h"

#include "core/FileUtilities.h"
#include "core/Global.h"
#include "core/ITwSectionTable.h"
#include "platform/Error.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A section that reports the path it was built with and an image address of zero; the forms under
// test only read its path.
class FakeSection : public ITwSection {
public:
    explicit FakeSection(std::string path) : path_(std::move(path)) {}
    std::string GetFileName() const override { return path_; }
    std::int32_t GetImageAddress() const override { return 0; }

private:
    std::string path_;
};

// Owns its sections in the order they were added, so index 0 is the first path passed to Add;
// SectionAt indexes the vector directly, so callers must stay below SectionCount.
class FakeTable : public ITwSectionTable {
public:
    void Add(const std::string& path) { sections_.push_back(std::make_unique<FakeSection>(path)); }
    int SectionCount() const override { return static_cast<int>(sections_.size()); }

protected:
    ITwSection* SectionAt(int index) const override { return sections_[static_cast<size_t>(index)].get(); }

private:
    std::vector<std::unique_ptr<FakeSection>> sections_;
};

} // namespace

// Each case uses a fresh form. Rates that match a list item select it exactly, and 8000 shows as
// the padded "  8K bps". Zero selects the empty item, so GetBitRate reports -1 and OK is off.
// Rates between or off the items, such as 8500 or 20000, must throw instead of landing on a
// neighbour.
TEST(ModifyMp3Section, BitRatesMatchTheWholeItem)
{
    const struct {
        int BitRate;
        const char* Selected; // nullptr: raises
    } cases[] = {
        {128000, "128K bps"}, {8000, "  8K bps"}, {320000, "320K bps"}, {0, ""},
        {20000, nullptr}, {12000, nullptr}, {6000, nullptr}, {8500, nullptr},
    };
    UiTestSandbox sandbox;
    for (const auto& c : cases) {
        TModifyMp3SectionForm form;
        if (!c.Selected) {
            try {
                form.SetBitRate(c.BitRate);
                // Reached only if SetBitRate returned without throwing; the rate is printed to
                // identify the case.
                ADD_FAILURE() << c.BitRate;
            } catch (const tw::Error& e) {
                EXPECT_STREQ(e.what(), "TModifyMp3SectionForm::SetBitRate() invalid bit rate !");
            }
            continue;
        }
        form.SetBitRate(c.BitRate);
        EXPECT_EQ(form.cbBitRate->currentText(), c.Selected);
        EXPECT_EQ(form.GetBitRate(), c.BitRate == 0 ? -1 : c.BitRate);
        EXPECT_EQ(form.OkButton()->isEnabled(), c.BitRate != 0);
    }
}

// SetRate picks the first item whose rate is at least the one asked for and clamps at the ends:
// 11000 lands on 11025, 50000 is above the top and gets 48000, and 1 gets the lowest item, 8000.
TEST(ResampleMp3, RatesPickTheFirstEntryAtLeastAsHigh)
{
    const struct {
        int Rate;
        const char* Selected;
        int Result;
    } cases[] = {{11000, "11025 Hz", 11025}, {50000, "48000 Hz", 48000}, {8000, "  8000 Hz", 8000}, {1, "  8000 Hz", 8000}};
    UiTestSandbox sandbox;
    for (const auto& c : cases) {
        TResampleForm_MP3 form;
        form.SetRate(c.Rate);
        EXPECT_EQ(form.cbSR->currentText(), c.Selected);
        EXPECT_EQ(form.GetRate(), c.Result);
    }
    TResampleForm_MP3 form;
    // With no item selected, GetRate still answers 8000, the lowest rate, instead of failing.
    form.cbSR->setCurrentIndex(-1);
    EXPECT_EQ(form.GetRate(), 8000);
}

// Keys are typed one by one so the editor's change handling runs as it would for a user. The cases
// expect blue and OK enabled for 48000, hex 0x1F40 and " 6000 " with spaces. They expect fuchsia
// with OK off for 48001, 5999 and abc, and red with OK off for xyz.
TEST(ResampleN6, TheEntryIsColouredAndGatesOk)
{
    const struct {
        const char* Text;
        TColor Colour;
        bool Ok;
    } cases[] = {
        {"48000", clBlue, true}, {"0x1F40", clBlue, true}, {" 6000 ", clBlue, true}, {"48001", clFuchsia, false},
        {"5999", clFuchsia, false}, {"abc", clFuchsia, false}, {"xyz", clRed, false},
    };
    UiTestSandbox sandbox;
    for (const auto& c : cases) {
        TResampleForm_N6 form;
        QTest::keyClicks(form.edSampleRate, c.Text);
        EXPECT_EQ(form.edSampleRate->palette().color(QPalette::Text), fromTColor(c.Colour)) << c.Text;
        EXPECT_EQ(form.OkButton()->isEnabled(), c.Ok) << c.Text;
    }
}

// Each case gets its own sandbox so the book and the recorded calls start empty. Without a record
// the list has five items. The record's list text low|mid||high gives three items and one recorded
// call. In both cases the preset index comes back unchanged from GetZipRateIndex.
TEST(ModifySbcSection, TheRateListComesFromTheBook)
{
    const struct {
        const char* Record;
        int Preset;
        int Items;
        bool ErrorBox;
    } cases[] = {
        {"", 2, 5, false},
        {"ui.sbcparamwin.ziprate.list\tlow|mid||high\tx\ty\r\n", 1, 3, true},
    };
    for (const auto& c : cases) {
        UiTestSandbox sandbox;
        sandbox.LoadMsgBook(c.Record);
        TModifySbcSectionForm form;
        form.ZipRateIndex = c.Preset;
        form.show();
        EXPECT_EQ(form.cbZipRate->count(), c.Items);
        EXPECT_EQ(form.GetZipRateIndex(), c.Preset);
        // Any recorded UI call counts as the error box, so the case without a record must record
        // nothing at all.
        EXPECT_EQ(!Recorder().Calls.isEmpty(), c.ErrorBox);
    }
}

// Files are written first so the existence checks are real; section 0 is x/a.wav and section 1 is
// y/b.wav. Blank or space-only text shows no message but keeps OK off. The current path in upper
// case and padded with spaces counts as unchanged. Another section's file counts as included
// already. Only z/c.wav enables OK.
TEST(ReplaceAudioFile, ThePathIsCheckedAsItIsTyped)
{
    UiTestSandbox sandbox;
    for (const char* name : {"x/a.wav", "y/b.wav", "z/c.wav", "z/B.WAV", "x/A.WAV"})
        sandbox.Write(name, "RIFF");
    FakeTable table;
    table.Add(sandbox.Path("x/a.wav"));
    table.Add(sandbox.Path("y/b.wav"));
    const struct {
        std::string Typed;
        const char* Error;
        bool Ok;
    } cases[] = {
        {"", "", false},
        {"   ", "", false},
        {sandbox.Path("nothing.wav"), "file not found !", false},
        {" " + sandbox.Path("x/A.WAV") + " ", "file name not changed !", false},
        {sandbox.Path("y/b.wav"), "file has been included already !", false},
        {sandbox.Path("z/B.WAV"), "file name exists already !", false},
        {sandbox.Path("z/c.wav"), "", true},
    };
    TReplaceAudioFileForm form;
    // Index 0 picks the first section, which fills the caption and current-path labels checked
    // next.
    form.SetSection(&table, 0);
    form.show();
    EXPECT_EQ(form.txSectN->text(), "Replace Section(0)");
    EXPECT_EQ(form.txSectPath->text().toStdString(), sandbox.Path("x/a.wav"));
    for (const auto& c : cases) {
        // setText runs the form's change handling, so each case is checked right after its text
        // lands; all cases run in order on one form.
        form.edNewPath->setText(QString::fromStdString(c.Typed));
        EXPECT_EQ(form.txError->text(), c.Error) << c.Typed;
        EXPECT_EQ(form.OkButton()->isEnabled(), c.Ok) << c.Typed;
    }
}

// The open dialog must start in the folder stored as InitDir and use the sound filter. On return
// it must store the chosen file's folder back as InitDir, fill the new path and enable OK.
TEST(ReplaceAudioFile, BrowsingStartsInAndRemembersTheFolder)
{
    UiTestSandbox sandbox;
    sandbox.Write("w/new.wav", "RIFF");
    WriteRegString(AppName, "InitDir", sandbox.Path("start"));
    FakeTable table;
    table.Add(sandbox.Path("x/a.wav"));
    TReplaceAudioFileForm form;
    form.SetSection(&table, 0);
    form.show();
    // Queued before the click: the recording services hand this path back as the open dialog's
    // answer.
    Recorder().Paths << QString::fromStdString(sandbox.Path("w/new.wav"));
    QTest::mouseClick(form.btnOpen, Qt::LeftButton);
    // Exactly one recorded call, the open dialog itself; an error box would have added a second.
    ASSERT_EQ(Recorder().Calls.size(), 1);
    EXPECT_TRUE(Recorder().Calls.first().startsWith(QString::fromStdString("open: " + sandbox.Path("start") + " | Sound Files( *.wav , *.mp3)|")));
    EXPECT_EQ(form.NewPath().toStdString(), sandbox.Path("w/new.wav"));
    EXPECT_EQ(ReadRegString(AppName, "InitDir", ""), sandbox.Path("w"));
    EXPECT_TRUE(form.OkButton()->isEnabled());
}
