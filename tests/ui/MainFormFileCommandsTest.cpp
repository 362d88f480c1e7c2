/*
 * Exercises the main window's sound file list on fresh N6 and N2 projects whose wave files each
 * test writes into its own folder. The commands covered are adding by dialog or by drop, removing,
 * replacing, collecting, resampling, and choosing decoders or encode parameters. The recorder
 * turns each message box and file dialog into one text line and feeds queued answers and paths
 * back. ModalResult and OnModal let a test fill in a modal form before it returns. Holding a
 * TVellBatchEdit keeps jobs from running, so pending values can be read; tests that need a job in
 * work act from the encode thread's OnEncoded event instead.
 */
#include "tests/ui/MainFormCommandsFixture.h"
#include "tests/ui/RecordingUiServices.h"
#include "tests/ui/SampleProject.h"
#include "tests/support/ExceptionText.h"
#include "tests/support/WaveBytes.h"

#include "ui/ModifyMp3SectionForm.h"
#include "ui/ModifySbcSectionForm.h"
#include "ui/ReplaceAudioFileForm.h"
#include "ui/ResampleForm_MP3.h"
#include "ui/ResampleForm_N6.h"
#include "ui/ResampleForm_N2.h"
#include "ui/SectionListModel.h"

#include "core/FileUtilities.h"
#include "core/Global.h"
#include "core/VellBatchEdit.h"
#include "project/Romidmap.h"
#include "project/Twgroup.h"
#include "project/Twtrigger.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTreeView>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>

namespace {

namespace fs = std::filesystem;

// Filter handed to the open-files dialog; the recorded call is compared against it verbatim, so
// every label and pattern pair must match the form's text exactly.
constexpr const char* kSoundFilter = "Sound Files( *.wav , *.mp3)|*.wav;*.mp3|Wave Files|*.wav|MP3|*.mp3|All Files|*.*";
// Appended to a refused file's path, so the recorded line reads "error: " + path + this text, as
// in the add and replace tests.
constexpr const char* kInvalidFormat = "\n\nInvalid file format ! \n\n *.wav or *.mp3 is expected.";

// The sound file list's commands on new projects whose sounds are written by the test.
class MainFormFileCommands : public MainFormCommands {
protected:
    // A tone file (or any other text) in the test's folder; gives its path.
    std::string File(const std::string& name, const std::string& bytes = ToneWave()) const
    {
        // Only the path is returned; callers that need just the file on disk, like the replacement
        // b.wav, ignore the result.
        twtest::WriteFileBytes(folder.Path() / name, bytes);
        return (folder.Path() / name).string();
    }

    // Adds the files to the table as the program does for a project it loads.
    void AddToTable(std::initializer_list<const char*> names)
    {
        // Each file enters with the table's current default encoder and 4 as the compression rate
        // that later checks read back as CR. A refused file fails with its name; an ASSERT in this
        // helper only leaves the helper, so the calling test goes on.
        for (const char* name : names)
            ASSERT_TRUE(model.Sections.AddSection(File(name), 0, 0, model.Sections.DefaultEncoder, 4)) << name;
        // One rebuild after all additions makes FileList rows match the table before any row is
        // selected.
        form.RefreshFileList();
    }

    // Clears first, then selects each row whole; an empty list leaves nothing selected, which the
    // popup case with no rows relies on.
    void Select(std::initializer_list<int> rows) const
    {
        form.FileVT->clearSelection();
        for (const int row : rows)
            form.FileVT->selectionModel()->select(form.FileList->index(row, 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // selectedRows gives one index per fully selected row in no set order; sorting allows a direct
    // compare with a sorted vector such as {3, 5, 30}.
    std::vector<int> SelectedRows() const
    {
        std::vector<int> rows;
        for (const QModelIndex& row : form.FileVT->selectionModel()->selectedRows())
            rows.push_back(row.row());
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    // Dereferences without a check, so the index must be below SectionCount.
    const TTwSection& Section(int index) const { return *model.Sections.GetSection(index); }

    // Names come in table order, not view order; the add test relies on this to see the table
    // sorted A.wav before b.wav.
    std::vector<std::string> TableNames() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < model.Sections.SectionCount(); ++i)
            names.push_back(model.Sections.GetSection(i)->FileName.Get());
        return names;
    }

    // The N6 program "Buttons", which offers the SBC and MP3 decoders, with its primary decoder.
    void SelectButtonsProgram(int primaryDecoder = 3)
    {
        // The ROM id map is loaded and the options are set before the program loads. The primary
        // decoder is written into the program's XML afterwards, so the value passed here overrides
        // the loaded one: 3 leads to SBC and 4 to MP3 for the first MP3 added.
        RomIdMap().LoadFromFile();
        project.SetSolution("Buttons");
        project.InitAppOptions();
        ASSERT_TRUE(project.LoadAppProgram(nullptr, "")) << project.LastError();
        project.GetAppXmlNode().SetInt("function/PrimaryDecoder", primaryDecoder);
    }

    // A small MP3 made by the outside encoder; none when it is not installed.
    std::string Mp3File(const std::string& name) const
    {
        // Without lame on the PATH, or when lame exits non-zero, the result is empty and callers
        // skip rather than fail. The MP3 is encoded from a tone wave named name + ".wav", so
        // "tone.mp3" also leaves "tone.mp3.wav" in the folder.
        if (QStandardPaths::findExecutable("lame").isEmpty())
            return {};
        const std::string wave = File(name + ".wav");
        const std::string mp3 = (folder.Path() / name).string();
        if (QProcess::execute("lame", {"--quiet", QString::fromStdString(wave), QString::fromStdString(mp3)}) != 0)
            return {};
        return mp3;
    }
};

// The recorder supplies three paths to the open-files dialog. The text file yields exactly one
// error naming it. The two waves enter sorted without regard to case, A.wav before b.wav, each
// with the GUI's default SBC compression rate rather than the 4 that AddToTable passes.
TEST_F(MainFormFileCommands, AddSortsTheChosenFilesAndReportsOthersOnce)
{
    StartWithProject("N6V73KT");
    const std::string notes = File("notes.txt", "not a sound");
    Recorder().Paths << QString::fromStdString(notes) << QString::fromStdString(File("b.wav"))
                     << QString::fromStdString(File("A.wav"));
    form.btnAddSound->click();
    // The first dialog starts in AppPath and uses the sound filter.
    EXPECT_EQ(Recorder().Calls, (QStringList{"open files: " + QString::fromStdString(AppPath) + " | " + kSoundFilter,
                                             QString::fromStdString("error: " + notes + kInvalidFormat)}));
    EXPECT_EQ(TableNames(), (std::vector<std::string>{"A.wav", "b.wav"})) << "in case-insensitive order";
    EXPECT_EQ(form.FileList->rowCount(), 2);
    EXPECT_EQ(model.Sections.GetSection(0)->CR, AppGlobal().GuiOptions.DefaultSbcCompressionRate);

    Recorder().Calls.clear();
    // After an add, the start folder becomes the folder of the added files, both for the next
    // dialog and in the stored InitDir value.
    form.btnAddSoundClick();
    EXPECT_EQ(Recorder().Calls, (QStringList{"open files: " + QString::fromStdString(folder.Path().string()) + " | " +
                                             kSoundFilter}))
        << "the next dialog starts in the folder of the last added files";
    EXPECT_EQ(ReadRegString(AppName, "InitDir", ""), folder.Path().string());
}

// Adding stops at the first file the list refuses and returns false.
TEST_F(MainFormFileCommands, AddOnN2StopsAtTheFirstRefusedFile)
{
    StartWithProject("N2KW8Re");
    fs::create_directories(folder.Path() / "other");
    twtest::WriteFileBytes(folder.Path() / "other" / "b.wav", ToneWave());
    // Files go in the order a, other/b, b, c. Both the second and third entries are named b.wav.
    // Since the table ends as a.wav, b.wav and c.wav is absent, the third file, whose name is
    // already present, is the refused one; the error reported is the global SoundFileError.
    const std::vector<std::string> files = {File("a.wav"), (folder.Path() / "other" / "b.wav").string(), File("b.wav"),
                                            File("c.wav")};
    EXPECT_FALSE(form.AddSectionList(files));
    EXPECT_EQ(TableNames(), (std::vector<std::string>{"a.wav", "b.wav"}));
    ASSERT_EQ(Recorder().Calls.size(), 1);
    EXPECT_EQ(Recorder().Calls[0].toStdString(), "error: " + AppGlobal().SoundFileError);
    // An N2 entry added this way keeps compression rate 4, unlike the N6 default used in the add
    // test.
    EXPECT_EQ(model.Sections.GetSection(0)->CR, 4);
}

TEST_F(MainFormFileCommands, FirstMp3OfAnN6TableFollowsThePrimaryDecoder)
{
    const struct {
        int primary;
        EncType encoder;
    } cases[] = {{4, enc::MP3}, {3, enc::SBC}};
    LinkEncoders();
    for (const auto& c : cases) {
        StartWithProject("N6V73KT");
        SelectButtonsProgram(c.primary);
        const std::string mp3 = Mp3File("m" + std::to_string(c.primary) + ".mp3");
        if (mp3.empty())
            GTEST_SKIP() << "lame is not installed";
        // The default is preset to the opposite encoder, so the expected value can only come from
        // the add itself.
        model.Sections.DefaultEncoder = c.encoder == enc::MP3 ? enc::SBC : enc::MP3;
        ASSERT_TRUE(form.AddSectionList({mp3}));
        EXPECT_EQ(model.Sections.DefaultEncoder, c.encoder) << c.primary;
        EXPECT_EQ(model.Sections.GetSection(0)->Model, c.encoder) << "the entry takes the new default";
        // Lets this project's job end before the next case starts a new project.
        WaitIdle();
    }
}

TEST_F(MainFormFileCommands, OtherChipsAreNotReady)
{
    // Once the project is reset, both adding and replacing throw "not ready" with the method's
    // name. The entry put into the table directly stays the only one.
    StartWithProject("N6V73KT");
    project.ResetProject();
    const TVellBatchEdit hold(model.Sections);
    AddToTable({"a.wav"});
    EXPECT_EQ(twtest::ExceptionText([&] { form.AddSectionList({File("b.wav")}); }),
              "System Error ! { TMainForm::AddSectionList, 1021}\n\nnot ready !");
    EXPECT_EQ(twtest::ExceptionText([&] { form.ReplaceSection(*model.Sections.GetSection(0), File("c.wav"), false); }),
              "System Error ! { TMainForm::ReplaceSection, 953}\n\nnot ready !");
    EXPECT_EQ(TableNames(), std::vector<std::string>{"a.wav"});
}

TEST_F(MainFormFileCommands, DroppedFilesAreAddedInTheirOrderOthersSkipped)
{
    LinkEncoders();
    StartWithProject("N6V73KT");
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QString::fromStdString(File("z.wav"))),
                   QUrl::fromLocalFile(QString::fromStdString(File("notes.txt", "text"))),
                   QUrl::fromLocalFile(QString::fromStdString(File("a.WAV"))), QUrl("https://example.com/b.wav")});
    QWidget* viewport = form.FileVT->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    // The drag is accepted because the data carries URLs.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // Dropped files arrive later, so the table is polled for up to five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.Sections.SectionCount() > 0; }, 5000));
    // Dropped files keep their drop order without sorting, and an upper-case extension is
    // accepted. The text file and the web URL are skipped without any message, as the empty call
    // list below shows.
    EXPECT_EQ(TableNames(), (std::vector<std::string>{"z.wav", "a.WAV"}));
    WaitIdle();
    EXPECT_TRUE(Recorder().Calls.isEmpty()) << Recorder().Calls.join("\n").toStdString();

    QMimeData text;
    text.setText("a.wav");
    // Plain text with no URLs is refused at drag enter.
    QDragEnterEvent other(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &other);
    EXPECT_FALSE(other.isAccepted()) << "only local files are taken";
}

TEST_F(MainFormFileCommands, N2ResampleSetsTheListRateOnEverySelectedEntry)
{
    StartWithProject("N2KW8Re");
    // No job runs meanwhile, so the rates asked for stay pending.
    const TVellBatchEdit hold(model.Sections);
    AddToTable({"a.wav", "b.wav", "c.wav"});
    Select({0, 2});
    ModalResult = QDialog::Accepted;
    // Each list item shows the rate in kHz to three decimals, while the stored value is a whole
    // number of Hz, for example "23.438" stores 23437, "11.719" stores 11718 and "15.625" stores
    // 15625. The leading spaces in " 9.375" are part of the item text.
    const struct {
        const char* item;
        std::int32_t rate;
    } cases[] = {{"23.438", 23437}, {"15.625", 15625}, {"11.719", 11718}, {" 9.375", 9375},
                 {" 3.906", 3905},  {" 2.930", 2930}};
    for (const auto& c : cases) {
        OnModal = [&](QDialog& dialog) {
            auto& resample = static_cast<TResampleForm_N2&>(dialog);
            // findText gives -1 for text that differs, and setCurrentIndex(-1) leaves no item
            // chosen, so the case strings must match the items exactly.
            resample.cbSampleRate->setCurrentIndex(resample.cbSampleRate->findText(c.item));
        };
        form.popResampleClick();
        EXPECT_EQ(model.Sections.GetSection(0)->PendingRate, c.rate) << c.item;
        EXPECT_EQ(model.Sections.GetSection(2)->PendingRate, c.rate) << c.item;
        // A pending rate of 0 marks an entry with no rate change asked for.
        EXPECT_EQ(model.Sections.GetSection(1)->PendingRate, 0) << "not selected";
    }
    EXPECT_TRUE(project.Modified());
}

TEST_F(MainFormFileCommands, RemovingTheEntryInWorkRemovesTheOthersAndNamesIt)
{
    StartWithProject("N6V73KT");
    {
        // Holding only while adding means the encode jobs start once the block ends.
        const TVellBatchEdit hold(model.Sections);
        AddToTable({"a.wav", "b.wav", "c.wav"});
    }
    Select({0, 1, 2});
    // The thread's event for the first finished job comes while that job's section is current.
    bool removed = false;
    // The first finished job's event arrives while a.wav is still the current section. Removing
    // all three rows there, after answering Yes, takes b.wav and c.wav out but refuses a.wav with
    // an error naming it. The flag keeps later events from repeating the removal, and the loop
    // drains finished jobs so the thread moves on.
    model.EncThread.OnEncoded = [&](TEncThread*) {
        if (removed)
            return;
        removed = true;
        Recorder().Answers << TAnswer::Yes;
        form.miRemoveAudioFileClick();
        while (model.EncThread.TakeFinishedJob()) {
        }
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return removed; }, 60000));
    EXPECT_EQ(TableNames(), std::vector<std::string>{"a.wav"});
    EXPECT_EQ(Recorder().Calls, (QStringList{"ask: Do you want to remove the selected files ?",
                                             "error: cannot remove the encoding audio file : \na.wav"}));
    EXPECT_EQ(form.FileList->rowCount(), 1);
    WaitIdle();
}

TEST_F(MainFormFileCommands, ReplacingTheEntryInWorkIsRefusedAndNamesIt)
{
    // Both an existing replacement and one that does not exist get the same refusal, so the entry
    // in work is refused before the new file is examined.
    for (const char* replacement : {"b.wav", "gone.wav"}) {
        StartWithProject("N6V73KT");
        File("b.wav");
        const std::string path = (folder.Path() / replacement).string();
        // The thread's event for the finished job comes while that job's section is current.
        std::optional<bool> replaced;
        // Set before AddToTable because no hold is taken here, and the job may finish as soon as
        // the entry is added.
        model.EncThread.OnEncoded = [&](TEncThread*) {
            if (!replaced)
                replaced = form.ReplaceSection(*model.Sections.GetSection(0), path, false);
            while (model.EncThread.TakeFinishedJob()) {
            }
        };
        AddToTable({"a.wav"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return replaced.has_value(); }, 60000)) << replacement;
        EXPECT_FALSE(*replaced) << replacement;
        EXPECT_EQ(TableNames(), std::vector<std::string>{"a.wav"}) << replacement;
        EXPECT_EQ(Recorder().Calls, QStringList{"error: cannot replace the encoding audio file : \na.wav"}) << replacement;
        Recorder().Calls.clear();
        WaitIdle();
    }
}

TEST_F(MainFormFileCommands, CollectingCopiesTheEntryInWorkButLeavesItsSourceAndNamesIt)
{
    StartWithProject("N6V73KT");
    // Collecting needs a saved project, as the information test shows for an unsaved one.
    Save();
    {
        const TVellBatchEdit hold(model.Sections);
        AddToTable({"a.wav", "b.wav"});
    }
    const std::string source = Section(0).SourcePath.Get();
    // The thread's event for the first finished job comes while that job's section is current.
    bool collected = false;
    model.EncThread.OnEncoded = [&](TEncThread*) {
        if (!collected) {
            collected = true;
            Recorder().Answers << TAnswer::Yes;
            form.miCollectAllWaveFilesClick();
        }
        while (model.EncThread.TakeFinishedJob()) {
        }
    };
    // Collecting copies every file into Data_Source, including a.wav, which is in work. Only
    // b.wav's source path moves there. The error naming a.wav comes after the info line that
    // reports the target folder, and that folder's path ends with a slash.
    ASSERT_TRUE(QTest::qWaitFor([&] { return collected; }, 60000));
    const fs::path into = folder.Path() / "Data_Source/";
    EXPECT_EQ(Recorder().Calls,
              (QStringList{"ask: collect all wave files into the subfolder of project ?",
                           QString::fromStdString("info: All wave files are put into :\n\n" + into.string()),
                           "error: cannot collect the encoding audio file : \na.wav"}));
    EXPECT_TRUE(fs::exists(into / "a.wav"));
    EXPECT_EQ(Section(0).SourcePath.Get(), source);
    EXPECT_EQ(Section(1).SourcePath.Get(), (into / "b.wav").string());
    WaitIdle();
}

TEST_F(MainFormFileCommands, RemoveAsksAndTakesTheDeleteKey)
{
    StartWithProject("N6V73KT");
    const TVellBatchEdit hold(model.Sections);
    AddToTable({"a.wav", "b.wav"});
    // The window must be active and the tree focused, or the Delete key never reaches the view.
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.FileVT->setFocus();
    Select({1});
    Recorder().Answers << TAnswer::No;
    // Answering No keeps both rows; the same key with Yes removes b.wav, and each press asks once.
    QTest::keyClick(form.FileVT, Qt::Key_Delete);
    EXPECT_EQ(model.Sections.SectionCount(), 2) << "No keeps the files";
    Select({1});
    Recorder().Answers << TAnswer::Yes;
    QTest::keyClick(form.FileVT, Qt::Key_Delete);
    EXPECT_EQ(TableNames(), std::vector<std::string>{"a.wav"});
    EXPECT_EQ(Recorder().Calls, (QStringList(2, "ask: Do you want to remove the selected files ?")));
}

TEST_F(MainFormFileCommands, PopupItemsFollowTheSelection)
{
    StartWithProject("N6V73KT");
    SelectButtonsProgram();
    const TVellBatchEdit hold(model.Sections);
    AddToTable({"a.wav", "b.wav", "c.wav"});
    // Row 2 is made PCM16 so that a selection can mix decoders.
    model.Sections.GetSection(2)->SetModel(enc::PCM16);
    const struct {
        std::initializer_list<int> rows;
        bool any;
        bool replace;
        bool encodeParameters;
    } cases[] = {{{}, false, false, false}, {{0}, true, true, true}, {{0, 1}, true, false, true}, {{1, 2}, true, false, false}};
    for (const auto& c : cases) {
        Select(c.rows);
        form.popFileVTPopup();
        std::string rows = "rows";
        for (const int row : c.rows)
            rows += " " + std::to_string(row);
        for (QAction* item : {form.popRemoveAudioFile, form.popResample, form.popSelectPCM, form.miSelectSBC})
            EXPECT_EQ(item->isEnabled(), c.any) << item->text().toStdString() << ", " << rows;
        EXPECT_FALSE(form.miSelectAD4->isEnabled()) << "the program has no AD4 decoder";
        // This test links no encoders, so the MP3 choice stays off whatever is selected.
        EXPECT_FALSE(form.miSelectMP3->isEnabled()) << "no MP3 encoder installed";
        EXPECT_EQ(form.popReplaceAudioFile->isEnabled(), c.replace) << rows;
        EXPECT_EQ(form.popEncodeParameters->isVisible(), c.encodeParameters) << rows;
    }
}

// The list is rebuilt after every finished job: the rows the user selected, the current row and
// the scroll position stay as the user left them.
TEST_F(MainFormFileCommands, FinishedJobsKeepTheSelectionTheCurrentRowAndTheScrollPosition)
{
    StartWithProject("N6V73KT");
    // The window must be shown for the tree's scroll bar to get a range.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    int refreshes = 0;
    QObject::connect(form.FileList, &QAbstractItemModel::modelReset, [&] { ++refreshes; });
    QScrollBar& scroll = *form.FileVT->verticalScrollBar();
    {
        const TVellBatchEdit hold(model.Sections);
        // Forty PCM16 entries give more rows than fit, so the list scrolls.
        for (int i = 0; i < 40; ++i) {
            const std::string name = "s" + std::to_string(i) + ".wav";
            ASSERT_TRUE(model.Sections.AddSection(File(name), 0, 0, enc::PCM16, 4));
        }
        form.RefreshFileList();
        QApplication::processEvents();
    }
    // The jobs run now; the window sees them end once it takes its events.
    Select({3, 5, 30});
    // NoUpdate moves the current row to 30 without touching the selection {3, 5, 30}.
    form.FileVT->selectionModel()->setCurrentIndex(form.FileList->index(30, 0), QItemSelectionModel::NoUpdate);
    ASSERT_GT(scroll.maximum(), 10) << "the list scrolls";
    scroll.setValue(10);
    // Counting starts only here, so the resets from the setup above are excluded.
    refreshes = 0;
    WaitEncoded();
    // Each finished job resets the model at least once, and the selection, current row and scroll
    // value still read back as they were set.
    EXPECT_GE(refreshes, 40) << "one refresh per finished job";
    EXPECT_EQ(SelectedRows(), (std::vector<int>{3, 5, 30}));
    EXPECT_EQ(form.FileVT->currentIndex().row(), 30);
    EXPECT_EQ(scroll.value(), 10);
}

TEST_F(MainFormFileCommands, ReplaceRenamesTheSentenceStepsWhenAsked)
{
    const struct {
        bool rename;
        const char* steps;
    } cases[] = {{true, "<play:b.wav> <end> "}, {false, "<play:a.wav> <end> "}};
    LinkEncoders();
    for (const auto& c : cases) {
        StartWithProject("N6V73KT");
        // The sentence is a group added to the trigger table's last trigger, with a step that
        // plays a.wav.
        TTwGroup* sentence = project.TriggerTable().GetLastTrigger()->AddGroup();
        sentence->SetText("<play:a.wav>");
        AddToTable({"a.wav"});
        // The entry in work keeps its source.
        WaitIdle();
        const std::string replacement = File("b.wav");
        Select({0});
        ModalResult = QDialog::Accepted;
        OnModal = [&](QDialog& dialog) {
            auto& replace = static_cast<TReplaceAudioFileForm&>(dialog);
            // Spaces around the typed path are dropped, since the stored source path equals the
            // bare replacement.
            replace.edNewPath->setText(QString::fromStdString(" " + replacement + " "));
            replace.cxUpdateAllGroups->setChecked(c.rename);
        };
        form.popReplaceAudioFileClick();
        EXPECT_EQ(Shown.last(), "TReplaceAudioFileForm");
        EXPECT_EQ(TableNames(), std::vector<std::string>{"b.wav"});
        EXPECT_EQ(model.Sections.GetSection(0)->SourcePath.Get(), replacement);
        EXPECT_EQ(sentence->GetStepsText(), c.steps) << c.rename;
        EXPECT_TRUE(Recorder().Calls.isEmpty());
        WaitIdle();
    }
    Recorder().Calls.clear();
    // A replacement that is neither wave nor MP3 is refused with the invalid format text after its
    // full path.
    EXPECT_FALSE(form.ReplaceSection(*model.Sections.GetSection(0), File("c.ogg"), true));
    EXPECT_EQ(Recorder().Calls, QStringList{QString::fromStdString("error: " + (folder.Path() / "c.ogg").string() + kInvalidFormat)});
}

TEST_F(MainFormFileCommands, InformationItemsAndCollect)
{
    LinkEncoders();
    StartWithProject("N6V73KT");
    // The AD4 item only warns, and collecting before any save just asks to save first.
    form.miWaveToAD4->trigger();
    form.miCollectAllWaveFiles->trigger();
    EXPECT_EQ(Recorder().Calls, (QStringList{"warning: Tonewright encodes sound files to ADPCM4 automatically !",
                                             "info: Please save the project before collect files !"}));
    Save();
    // After the save with an empty table, collecting reports that there is no wave file and asks
    // nothing.
    form.miCollectAllWaveFilesClick();
    AddToTable({"a.wav"});
    // An entry in work keeps its source.
    WaitIdle();
    Recorder().Answers << TAnswer::Yes;
    form.miCollectAllWaveFilesClick();
    const fs::path collected = folder.Path() / "Data_Source" / "a.wav";
    EXPECT_EQ(Recorder().Calls,
              (QStringList{"info: no wave file in the project !", "ask: collect all wave files into the subfolder of project ?",
                           QString::fromStdString("info: All wave files are put into :\n\n" +
                                                  (folder.Path() / "Data_Source/").string())}));
    EXPECT_TRUE(fs::exists(collected));
    // Once no job is in work, the collected entry's source path moves to the copy in Data_Source.
    EXPECT_EQ(model.Sections.GetSection(0)->SourcePath.Get(), collected.string());
    WaitIdle();
}

TEST_F(MainFormFileCommands, AddedN2SoundsPlayAtMost23438HzDroppedOnesAsTheyAre)
{
    StartWithProject("N2KW8Re");
    // No job runs meanwhile: the rates are known only from the files.
    const TVellBatchEdit hold(model.Sections);
    // The 44100 Hz file exceeds the N2 limit, while the plain tone file is below it.
    const std::string fast = File("fast.wav", twtest::MonoWave16(44100, std::vector<std::int16_t>(441, 5)));
    const std::string slow = File("slow.wav");
    Recorder().Paths << QString::fromStdString(fast) << QString::fromStdString(slow);
    form.btnAddSoundClick();
    // Dropped files go through the window procedure path rather than the dialog.
    form.FileVTWindowProc({QString::fromStdString(File("dropped.wav", twtest::MonoWave16(44100, {1, 2})))});
    ASSERT_EQ(TableNames(), (std::vector<std::string>{"fast.wav", "slow.wav", "dropped.wav"}));
    // Only dialog additions are limited: the 44100 Hz file waits for 23438, the slower one keeps
    // 0, and the dropped 44100 Hz file is not limited.
    EXPECT_EQ(Section(0).PendingRate, 23438);
    EXPECT_EQ(Section(1).PendingRate, 0) << "16000 Hz stays";
    EXPECT_EQ(Section(2).PendingRate, 0) << "dropped files are not limited";
}

TEST_F(MainFormFileCommands, N2ChoosesBetweenPcm16AndAd4BothWays)
{
    StartWithProject("N2KW8Re");
    const TVellBatchEdit hold(model.Sections);
    AddToTable({"a.wav"});
    Select({0});
    const struct {
        void (TMainForm::*command)();
        EncType model;
    } cases[] = {{&TMainForm::popSelDecoder_PCMClick, enc::PCM16}, {&TMainForm::popSelDecoder_AD4Click, enc::AD4}};
    for (const auto& c : cases) {
        form.popFileVTPopup();
        // Both the AD4 and PCM choices stay on after either is picked, so an N2 entry can switch
        // in both directions.
        EXPECT_TRUE(form.miSelectAD4->isEnabled()) << "before choosing " << c.model;
        EXPECT_TRUE(form.popSelectPCM->isEnabled()) << "before choosing " << c.model;
        Recorder().Answers << TAnswer::Yes;
        (form.*c.command)();
        EXPECT_EQ(Section(0).Model, c.model);
    }
}

TEST_F(MainFormFileCommands, DecoderChoiceAsksAndKeepsTheSelection)
{
    StartWithProject("N6V73KT");
    SelectButtonsProgram();
    const TVellBatchEdit hold(model.Sections);
    AddToTable({"a.wav", "b.wav", "c.wav"});
    Select({0, 2});
    // The first command gets No and changes nothing; the second gets Yes.
    Recorder().Answers << TAnswer::No << TAnswer::Yes;
    form.popSelDecoder_PCMClick();
    EXPECT_EQ(Section(0).Model, enc::SBC) << "No changes nothing";
    form.popSelDecoder_PCMClick();
    EXPECT_EQ(Section(0).Model, enc::PCM16);
    EXPECT_EQ(Section(1).Model, enc::SBC);
    EXPECT_EQ(Section(2).Model, enc::PCM16);
    // After the change, the same rows are selected again.
    EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 2})) << "the same rows are selected again";

    Select({0});
    Recorder().Answers << TAnswer::Yes << TAnswer::Yes;
    form.popSelDecoder_SBCClick();
    EXPECT_EQ(Section(0).Model, enc::SBC);
    // Choosing MP3 makes MP3 the table's default, and every entry on the old SBC default follows.
    // Row 1 becomes MP3 although it was not selected, while PCM16 row 2 stays PCM16.
    form.popSelDecoder_MP3Click();
    EXPECT_EQ(model.Sections.DefaultEncoder, enc::MP3);
    EXPECT_EQ(Section(0).Model, enc::MP3);
    EXPECT_EQ(Section(1).Model, enc::MP3) << "the old default's entries follow";
    EXPECT_EQ(Section(2).Model, enc::PCM16);
    EXPECT_EQ(Recorder().Calls,
              (QStringList{"ask: Do you want to use PCM16 decoder when play the selected files ?",
                           "ask: Do you want to use PCM16 decoder when play the selected files ?",
                           "ask: Do you want to use SBC decoder when play the selected files ?",
                           "ask: Change decoder to MP3 for all selected and SBC files ?"}));
}

TEST_F(MainFormFileCommands, EncodeParametersOfTheSelectedSbcEntries)
{
    StartWithProject("N6V73KT");
    const TVellBatchEdit hold(model.Sections);
    AddToTable({"a.wav", "b.wav", "c.wav"});
    model.Sections.GetSection(2)->SetModel(enc::PCM16);
    ModalResult = QDialog::Accepted;
    const struct {
        std::initializer_list<int> rows;
        int preset;
        int chosen;
        std::int32_t rates[3];
    } cases[] = {{{0}, 4, 2, {2, 4, 4}}, {{0, 1, 2}, -1, 1, {1, 1, 4}}};
    for (const auto& c : cases) {
        Select(c.rows);
        // -2 matches neither expected preset, so a dialog that never opened fails the check.
        int preset = -2;
        OnModal = [&](QDialog& dialog) {
            auto& sbc = static_cast<TModifySbcSectionForm&>(dialog);
            preset = sbc.ZipRateIndex;
            sbc.InitTexts();
            sbc.cbZipRate->setCurrentIndex(c.chosen);
        };
        form.popEncodeParametersClick();
        EXPECT_EQ(preset, c.preset);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Section(i).CR, c.rates[i]) << i;
    }
    Select({2});
    // A selection holding only PCM16 throws instead of opening a dialog.
    EXPECT_THROW(form.popEncodeParametersClick(), std::exception) << "PCM16 has no parameters";
}

// A changed encode parameter is a change of the project: closing it asks to save it.
TEST_F(MainFormFileCommands, EncodeParametersMarkTheProjectModified)
{
    StartWithProject("N6V73KT");
    const TVellBatchEdit hold(model.Sections);
    AddToTable({"a.wav", "b.wav"});
    model.Sections.GetSection(1)->SetModel(enc::MP3);
    ModalResult = QDialog::Accepted;
    const struct {
        int row;
        std::function<void(QDialog&)> choose;
    } cases[] = {{0,
                  [](QDialog& dialog) {
                      auto& sbc = static_cast<TModifySbcSectionForm&>(dialog);
                      sbc.InitTexts();
                      sbc.cbZipRate->setCurrentIndex(1);
                  }},
                 {1, [](QDialog& dialog) { static_cast<TModifyMp3SectionForm&>(dialog).SetBitRate(96000); }}};
    for (const auto& c : cases) {
        // Saving before each case makes Modified start false, so only the dialog can set it.
        Save();
        ASSERT_FALSE(project.Modified());
        Select({c.row});
        OnModal = c.choose;
        form.popEncodeParametersClick();
        EXPECT_TRUE(project.Modified()) << "row " << c.row;
    }
    EXPECT_EQ(Section(0).CR, 1);
    EXPECT_EQ(Section(1).BitRate, 96000);
}

TEST_F(MainFormFileCommands, N6ResampleTakesTheTypedRateOrTheMp3List)
{
    StartWithProject("N6V73KT");
    const TVellBatchEdit hold(model.Sections);
    AddToTable({"a.wav", "b.wav", "c.wav"});
    Select({0, 1});
    ModalResult = QDialog::Accepted;
    QString preset;
    OnModal = [&](QDialog& dialog) {
        auto& n6 = static_cast<TResampleForm_N6&>(dialog);
        preset = n6.edSampleRate->text();
        n6.edSampleRate->setText(" 8000");
    };
    form.popResampleClick();
    // The N6 form opens with the first selected entry's play rate, which is 0 while no job has
    // run.
    EXPECT_EQ(preset, "0") << "the first entry's play rate";
    // The typed " 8000", with its leading space, is taken as 8000 for both selected rows;
    // unselected row 2 keeps 0.
    EXPECT_EQ(Section(0).PendingRate, 8000);
    EXPECT_EQ(Section(1).PendingRate, 8000);
    EXPECT_EQ(Section(2).PendingRate, 0);

    // Only the table's default encoder changes here, yet the same command now opens the MP3 form,
    // so the form shown follows that default.
    model.Sections.DefaultEncoder = enc::MP3;
    OnModal = [](QDialog& dialog) { static_cast<TResampleForm_MP3&>(dialog).SetRate(22050); };
    form.popResampleClick();
    EXPECT_EQ(Shown, (QStringList{"TResampleForm_N6", "TResampleForm_MP3"}));
    EXPECT_EQ(Section(0).PendingRate, 22050);
    EXPECT_EQ(Section(1).PendingRate, 22050);
    EXPECT_TRUE(project.Modified());
}

// Every save empties the meta folder, where the MP3's converted wave lies.
TEST_F(MainFormFileCommands, AnMp3EntryResamplesAfterASave)
{
    LinkEncoders();
    StartWithProject("N6V73KT");
    const std::string mp3 = Mp3File("tone.mp3");
    if (mp3.empty())
        GTEST_SKIP() << "lame is not installed";
    // The first save comes before the MP3 enters the table; the second save, after encoding,
    // empties the meta folder again.
    Save();
    ASSERT_TRUE(model.Sections.AddSection(mp3, 0, 0, model.Sections.DefaultEncoder, 4));
    form.RefreshFileList();
    WaitEncoded();
    Save();
    Select({0});
    ModalResult = QDialog::Accepted;
    OnModal = [](QDialog& dialog) { static_cast<TResampleForm_N6&>(dialog).edSampleRate->setText("8000"); };
    form.popResampleClick();
    WaitEncoded();
    // The resample after that save must still encode, reach play rate 8000, and show no message.
    EXPECT_EQ(Section(0).State, sectionstate::Encoded) << Section(0).ErrorText.Get();
    EXPECT_EQ(Section(0).PlayRate, 8000);
    EXPECT_TRUE(Recorder().Calls.isEmpty()) << Recorder().Calls.join(" | ").toStdString();
}

TEST_F(MainFormFileCommands, ReloadAndFilterSwitchesQueueAsTheyShould)
{
    StartWithProject("N6V73KT");
    const TVellBatchEdit hold(model.Sections);
    AddToTable({"a.wav", "b.wav"});
    // The count taken after adding is the baseline, since those two jobs are already queued under
    // the hold.
    const std::size_t queued = model.EncThread.WaitCount();
    Select({1});
    form.popReloadClick();
    // Reloading queues exactly one job for the selected row and keeps that row selected.
    EXPECT_EQ(model.EncThread.WaitCount(), queued + 1);
    EXPECT_EQ(SelectedRows(), std::vector<int>{1});

    const struct {
        QAction* item;
        bool TProjectTW::*filter;
        std::size_t requeued;
    } cases[] = {{form.miTrimMute, &TProjectTW::FilterTrimMute, 2}, {form.miNormalize, &TProjectTW::FilterNormalize, 0}};
    for (const auto& c : cases) {
        Save();
        // A pointer to a data member reads each filter flag on the project, so the loop can check
        // that the trigger flipped it.
        const bool before = project.*c.filter;
        const std::size_t waiting = model.EncThread.WaitCount();
        c.item->trigger();
        EXPECT_NE(project.*c.filter, before) << c.item->text().toStdString();
        EXPECT_TRUE(project.Modified()) << c.item->text().toStdString();
        EXPECT_EQ(model.EncThread.WaitCount(), waiting + c.requeued) << c.item->text().toStdString();
    }
}

} // namespace
