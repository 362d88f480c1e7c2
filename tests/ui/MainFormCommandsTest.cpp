/*
 * Drives the main window's commands through the MainFormCommands fixture: New, Open, Save and
 * Build of projects, the program and table dialogs, download, help and the calculator, closing
 * with or without changes, and the encoding of sounds. ShowModal replaces modal windows and
 * records their class names in Shown. Message boxes and file dialogs go through Recorder: its
 * queued Answers and Paths answer them in turn, and its Calls list what was asked, in order. Each
 * test starts the program from a profile text, often with a fixed chip, and some link the real
 * encoders or a held resampler.
 */
#include "tests/audio/CodedSound.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveBytes.h"
#include "tests/ui/MainFormCommandsFixture.h"
#include "tests/ui/RecordingUiServices.h"
#include "tests/ui/SampleProject.h"

#include "ui/BuildForm.h"
#include "ui/SelectChipForm.h"
#include "ui/MainForm.h"
#include "ui/TwWindows.h"

#include "core/Global.h"
#include "project/Romidmap.h"
#include "project/Twgroup.h"
#include "project/Twtrigger.h"
#include "project/TwModel.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The exact question Recorder logs when a modified project would be left; several tests expect it
// as the first call.
constexpr const char* kLeaveAsk = "ask: current project has been modified,do you want to save it ?";

TEST_F(MainFormCommands, NewTakesTheFixedChipWithoutTheChipDialog)
{
    // The profile fixes the chip, so New uses it without the chip dialog; 2300 is the ChipId the
    // project gives N2KW8Re.
    Start("gui.body.fixed=N2KW8Re\n");
    form.btnNewProject->click();
    EXPECT_EQ(project.ChipId(), 2300);
    EXPECT_EQ(form.Views->currentWidget(), form.PanelMain);
    EXPECT_TRUE(Shown.isEmpty());

    // Restarting with an empty profile brings back the chip dialog, and accepting it takes its
    // first row.
    Start();
    ModalResult = QDialog::Accepted;
    form.btnNewProjectClick();
    EXPECT_EQ(Shown, QStringList{"TSelectChipForm"}) << "the chip dialog's first row is taken";
    EXPECT_EQ(project.GetBodyName(), "N2KW8Re");
}

TEST_F(MainFormCommands, ClosingTheChipDialogMakesNoProject)
{
    // Shows and closes the dialog, so the result is whatever closing leaves, not an accept.
    const auto closeBox = [](QDialog& dialog) {
        dialog.show();
        dialog.close();
        return dialog.result();
    };
    Start();
    windows->ShowModal = closeBox;
    form.btnNewProjectClick();
    EXPECT_FALSE(form.ProjectOpen());
    EXPECT_EQ(project.GetBodyName(), "");

    StartWithProject("N6V73KT");
    project.SetSolution("Buttons");
    project.SetModified(true);
    // Start runs again on the same model and form, so the modified N6 project is still open;
    // answering No to leaving it, then closing the chip dialog, must keep it.
    Start();
    windows->ShowModal = closeBox;
    Recorder().Answers << TAnswer::No;
    form.btnNewProjectClick();
    EXPECT_TRUE(form.ProjectOpen()) << "the project that was open stays";
    EXPECT_EQ(project.GetBodyName(), "N6V73KT");
    EXPECT_EQ(project.Solution(), "Buttons");
}

TEST_F(MainFormCommands, LeavingAModifiedProject)
{
    const struct {
        TAnswer answer;
        bool renewed;
        const char* why;
    } cases[] = {{TAnswer::No, true, "No discards the project"},
                 {TAnswer::Cancel, false, "Cancel keeps it"},
                 {TAnswer::Yes, false, "Yes with a cancelled save dialog keeps it"}};
    // Each case starts a fresh modified N2 project; no save path is queued, so a Yes answer meets
    // a cancelled save dialog and no file is written.
    for (const auto& c : cases) {
        StartWithProject("N2KW8Re");
        project.SetSolution("pulse");
        project.SetModified(true);
        Recorder().Answers << c.answer;
        form.btnNewProjectClick();
        ASSERT_FALSE(Recorder().Calls.isEmpty());
        EXPECT_EQ(Recorder().Calls[0], kLeaveAsk) << c.why;
        EXPECT_EQ(project.Modified(), !c.renewed) << c.why;
        EXPECT_EQ(project.Solution().empty(), c.renewed) << c.why;
        EXPECT_FALSE(fs::exists(ProjectPath().toStdString())) << c.why;
    }
}

TEST_F(MainFormCommands, SaveDialogIsTitledSaveProject)
{
    StartWithProject();
    form.miSaveProjectClick();
    EXPECT_EQ(Recorder().SaveTitles, QStringList{"Save Project"});
}

TEST_F(MainFormCommands, SaveTwiceAsksNoQuestion)
{
    StartWithProject();
    // Queues two paths; the second has no extension, and the second info message shows p.twp was
    // saved under the same name.
    Recorder().Paths << ProjectPath() << QString::fromStdString(folder.Path().string() + "/p");
    form.miSaveProjectClick();
    form.miSaveProjectClick();
    // The second save dialog opens in the project's folder, while the first one opened in the
    // program folder.
    const QString save = "save: " + QString::fromStdString(folder.Path().string()) + " | " +
                         "Tonewright Projects|*.twp|All Files|*.* | no ask";
    EXPECT_EQ(Recorder().Calls, (QStringList{"save: " + QString::fromStdString(AppPath) +
                                                 " | Tonewright Projects|*.twp|All Files|*.* | no ask",
                                             "info: p.twp  has been saved !", save, "info: p.twp  has been saved !"}));
    EXPECT_EQ(form.windowTitle(), ProjectPath());
    EXPECT_FALSE(project.Modified());
}

TEST_F(MainFormCommands, BuildOfAnUnsavedProjectSavesFirst)
{
    StartWithProject();
    // No path is queued, so the save asked for by the build is cancelled, and the build stops
    // before showing its window or making the output folder.
    form.btnBuild->click();
    ASSERT_EQ(Recorder().Calls.size(), 1);
    EXPECT_TRUE(Recorder().Calls[0].startsWith("save: "));
    EXPECT_TRUE(Shown.isEmpty()) << "a cancelled save dialog cancels the build";
    EXPECT_FALSE(fs::exists(folder.Path() / "output"));
}

TEST_F(MainFormCommands, BuildRefusesWhileEncodingAndWritesNothing)
{
    StartWithProject();
    Save();
    twtest::WriteFileBytes(folder.Path() / "tone.wav", ToneWave());
    // Adding a sound queues it for encoding with no encoders linked, so the build that follows
    // finds encoding still running.
    ASSERT_TRUE(model.Sections.AddSection((folder.Path() / "tone.wav").string(), 16000, 0, enc::SBC, 4));
    form.miBuildProjectClick();
    EXPECT_EQ(Recorder().Calls, QStringList{"error: Audio file are encoding ! \n\nPlease wait a moment !"});
    EXPECT_TRUE(Shown.isEmpty());
    EXPECT_FALSE(fs::exists(folder.Path() / "output"));
}

TEST_F(MainFormCommands, BuildDeletesOldOutputsAndShowsTheBuildWindow)
{
    StartWithProject();
    Save();
    // Old files with each output extension are written first, so the check can show the build
    // removed them before its window was shown.
    for (const char* extension : {".data.map", ".data.ROM", ".spi.bin", ".ROM"})
        twtest::WriteFileBytes(Output(extension), "old");
    form.miBuildProjectClick();
    EXPECT_EQ(Shown, QStringList{"TBuildForm"});
    for (const char* extension : {".data.map", ".data.ROM", ".spi.bin", ".ROM"})
        EXPECT_FALSE(fs::exists(Output(extension))) << extension;
    EXPECT_EQ(model.Coder.ImagePath, Output(".spi.bin").string());
    EXPECT_EQ(model.Coder.DataMapPath, Output(".data.map").string());
}

// Its chip read, a project whose sound file is gone loads the rest, but not over its file.
TEST_F(MainFormCommands, FailedOpenShowsOnlyItsErrorAndForgetsThePath)
{
    StartWithProject("N2KW8Re");
    const fs::path sound = folder.Path() / "tone.wav";
    twtest::WriteFileBytes(sound, ToneWave());
    // The sound is encoded and saved with the project, then removed, so the reopen reads the chip
    // but fails on the sound.
    ASSERT_TRUE(model.Sections.AddSection(sound.string(), 16000, 0, model.Sections.DefaultEncoder, 4));
    WaitEncoded();
    Save();
    const auto saved = fs::file_size(ProjectPath().toStdString());
    fs::remove(sound);
    // Adds one custom step, so the check after the failed open can show the steps were cleared.
    ASSERT_TRUE(project.CstStepProfile().ParseLine({"beta { typical, 0x01A5, 0, na, na, na }"}));
    form.ReloadCustomSteps(false);
    ASSERT_EQ(form.cbPrgCmd->count(), 1);
    Recorder().Paths << ProjectPath();
    form.miOpenProjectClick();
    ASSERT_EQ(Recorder().Calls.size(), 2) << Recorder().Calls.join("|").toStdString();
    EXPECT_TRUE(Recorder().Calls[0].startsWith("open: "));
    EXPECT_EQ(Recorder().Calls[1], "error: " + QString::fromStdString(model.ProjectFile.LastError));
    EXPECT_EQ(form.Views->currentWidget(), form.PanelMain);
    EXPECT_EQ(project.GetBodyName(), "N2KW8Re");
    EXPECT_TRUE(project.FileName().empty());
    EXPECT_EQ(form.cbPrgCmd->count(), 0) << "the previous program's steps are gone";
    EXPECT_TRUE(form.gbPrgCmdList->isHidden());

    Recorder().Calls.clear();
    form.miBuildProjectClick();
    ASSERT_EQ(Recorder().Calls.size(), 1);
    EXPECT_TRUE(Recorder().Calls[0].startsWith("save: ")) << "the build asks for a name";
    // The failed open dropped the file name, so the build asks for a name, and the saved project
    // keeps its size: nothing was written over it.
    EXPECT_EQ(fs::file_size(ProjectPath().toStdString()), saved);
}

// A file that gave no chip leaves nothing a command could work on: the start view comes back.
TEST_F(MainFormCommands, FailedOpenWithoutAChipGoesBackToTheStartView)
{
    // Fills 3072 bytes from a fixed linear congruential sequence, so the noise file is the same on
    // every run and holds no valid chip.
    std::string noise(3072, '\0');
    unsigned state = 12345;
    for (char& byte : noise)
        byte = static_cast<char>((state = state * 1103515245U + 12345U) >> 16);
    const fs::path bad = folder.Path() / "noise.twp";
    twtest::WriteFileBytes(bad, noise);
    StartWithProject("N6V73KT");
    Save();
    Recorder().Paths << QString::fromStdString(bad.string());
    form.miOpenProjectClick();
    ASSERT_EQ(Recorder().Calls.size(), 2);
    EXPECT_EQ(Recorder().Calls[1], "error: " + QString::fromStdString(model.ProjectFile.LastError));
    EXPECT_EQ(form.Views->currentWidget(), form.PanelStart);
    EXPECT_FALSE(form.ProjectOpen());
    EXPECT_FALSE(form.miAudio->isEnabled());
    EXPECT_FALSE(form.miSelectProgram->isEnabled());
    EXPECT_EQ(form.windowTitle().toStdString(), form.Banner);
    EXPECT_EQ(project.GetBodyName(), "");
    // The failed open leaves the noise file's bytes untouched.
    EXPECT_EQ(twtest::ReadFileBytes(bad), noise);

    Recorder().Calls.clear();
    // After the start view is shown, New works with no question, since no project was left to
    // save.
    form.btnNewProjectClick();
    EXPECT_EQ(project.GetBodyName(), "N6V73KT");
    EXPECT_TRUE(Recorder().Calls.isEmpty()) << Recorder().Calls.join("|").toStdString();
}

TEST_F(MainFormCommands, NewShowsTheBannerInPlaceOfTheLastProjectsPath)
{
    StartWithProject("N6V73KT");
    Save();
    ASSERT_EQ(form.windowTitle(), ProjectPath());
    form.btnNewProjectClick();
    EXPECT_TRUE(project.FileName().empty());
    EXPECT_EQ(form.windowTitle().toStdString(), form.Banner);
}

TEST_F(MainFormCommands, FailedSaveShowsTheSystemsReason)
{
    StartWithProject();
    const QString path = QString::fromStdString((folder.Path() / "no such folder" / "p.twp").string());
    Recorder().Paths << path;
    form.miSaveProjectClick();
    ASSERT_EQ(Recorder().Calls.size(), 2);
    // The error names the path and then the system's reason on its own line.
    EXPECT_EQ(Recorder().Calls[1], "error: cannot save " + path + "\nNo such file or directory");
}

// Nothing of the N6 program stays to spoil the N2 file: it opens and keeps its path.
TEST_F(MainFormCommands, N2ProjectOpensAfterAnN6ProjectWithItsProgram)
{
    // Loads the ROM id map; the fixture's destructor clears it again after the test.
    RomIdMap().LoadFromFile();
    StartWithProject("N2KW8Re");
    Save();
    // An N6 project with the Buttons program and its custom steps is opened over the saved N2
    // file, which is then opened again.
    StartWithProject("N6V73KT");
    project.SetSolution("Buttons");
    project.InitAppOptions();
    ASSERT_TRUE(project.LoadAppProgram(nullptr, "")) << project.LastError();
    form.ReloadCustomSteps(true);

    Recorder().Paths << ProjectPath();
    form.miOpenProjectClick();
    EXPECT_EQ(Recorder().Calls.last(), "info: p.twp has been loaded !");
    EXPECT_EQ(project.ChipId(), 2300);
    EXPECT_EQ(project.FileName(), ProjectPath().toStdString());
    EXPECT_EQ(form.cbPrgCmd->count(), 0);
}

TEST_F(MainFormCommands, DownloadSpiWriterAndHelp)
{
    StartWithProject();
    const QString tool = QString::fromStdString(sandbox.Path("PromLoaderV3.exe"));
    const QString help = QString::fromStdString(sandbox.Path("Help/Tonewright.pdf"));
    form.btnDownload->click();
    form.SPIWriter1Click();
    form.miHelpHelpClick();
    // Before the tools exist, each command reports the missing file with its own code; the help
    // message puts the path after a blank line.
    EXPECT_EQ(Recorder().Calls, (QStringList{"error: [E1131] file not found  : " + tool,
                                             "error: [E3188] file not found  : " + tool,
                                             "error: [E1608] file not found : \n\n" + help}));

    sandbox.Write("PromLoaderV3.exe", "#!/bin/sh\n");
    sandbox.Write("Help/Tonewright.pdf", "");
    Recorder().Calls.clear();
    Save();
    // With the tool present and the project saved, the first download lacks the image and reports
    // it; after the image is written, the tool is launched with the image path.
    form.btnDownloadClick();
    twtest::WriteFileBytes(Output(".spi.bin"), "image");
    form.btnDownloadClick();
    form.SPIWriter1Click();
    form.miHelpHelpClick();
    // Once the project UI is closed, download launches the tool without an image, as SPIWriter
    // does.
    form.CloseProjectUI();
    form.btnDownloadClick();
    EXPECT_EQ(Recorder().Calls,
              (QStringList{"error: file not found  : " + QString::fromStdString(Output(".spi.bin").string()),
                           "launch: " + tool + " | " + QString::fromStdString(Output(".spi.bin").string()),
                           "launch: " + tool, "desktop: " + help, "launch: " + tool}));
}

TEST_F(MainFormCommands, ProgramPostEvents)
{
    StartWithProject();
    const struct {
        const char* key;
        const char* value;
        EncType encoder;
        const char* error;
    } cases[] = {{"ChangePrimaryDecoder:a", "MP3 decoder", enc::MP3, nullptr},
                 {"ChangePrimaryDecoder:b", "SBC decoder", enc::SBC, nullptr},
                 {"ChangePrimaryDecoder:c", "PCM", enc::SBC, "error: System Error ! event_handler not ready:  cpd(pcm)"},
                 {"Other:d", "MP3", enc::SBC, "error: System Error ! event_handler not ready:  cpd(Other)"}};
    // Cases run in order and the default encoder carries over, so the two rejected events leave
    // the SBC choice made by the second case.
    for (const auto& c : cases) {
        Recorder().Calls.clear();
        form.DoSelectProgramEvents({{c.key, c.value}});
        EXPECT_EQ(model.Sections.DefaultEncoder, c.encoder) << c.key;
        EXPECT_EQ(Recorder().Calls, c.error == nullptr ? QStringList() : QStringList{c.error}) << c.key;
    }
}

TEST_F(MainFormCommands, SelectProgramAndTables)
{
    StartWithProject("N2KW8Re");
    ModalResult = QDialog::Accepted;
    // On N2 the N2 program form is shown, and accepting it marks the project modified.
    form.btnSelectProgram->click();
    EXPECT_EQ(Shown, QStringList{"TSelectProgramForm_N2"});
    EXPECT_TRUE(project.Modified());

    StartWithProject("N6V73KT");
    Shown.clear();
    ModalResult = QDialog::Rejected;
    form.btnSelectProgramClick();
    EXPECT_EQ(Shown, QStringList{"TSelectProgramForm_N6"});
    EXPECT_FALSE(project.Modified()) << "Cancel changes nothing";
    form.miOptionsClick();
    form.miVersionClick();
    EXPECT_EQ(Shown, (QStringList{"TSelectProgramForm_N6", "TSysOptionForm", "TAboutForm"}));

    Recorder().Calls.clear();
    // An N6 project with no program selected cannot open the command table; after ResetProject the
    // chip is unknown, which is reported first.
    form.miCommandTableClick();
    EXPECT_EQ(Recorder().Calls, QStringList{"error: application program not selected !"});
    project.ResetProject();
    Recorder().Calls.clear();
    form.miCommandTableClick();
    EXPECT_EQ(Recorder().Calls, QStringList{"error: unknown target chip !"});
}

TEST_F(MainFormCommands, FlashSizeChoiceIsTheDensityCode)
{
    StartWithProject();
    // setCurrentIndex does not emit activated, so the signal is emitted directly to run the
    // handler as a user's choice would.
    form.cbFlashSize->setCurrentIndex(4);
    emit form.cbFlashSize->activated(4);
    EXPECT_EQ(project.Density(), 4);
    EXPECT_EQ(form.StatusPanels[4]->text().toStdString(), " Flash: " + project.GetDensityText());
}

TEST_F(MainFormCommands, CalculatorFromThePathOrItsError)
{
    Start();
    // PATH is set to the empty temporary folder, so no calculator can be found there.
    twtest::ScopedEnv path("PATH", folder.Path().string());
    form.miCalculatorClick();
    EXPECT_EQ(Recorder().Calls, QStringList{"error: No calculator program found !\n\nInstall one of : gnome-calculator, "
                                            "kcalc, mate-calc, galculator, xcalc, qalculate-gtk"});
    twtest::WriteFileBytes(folder.Path() / "xcalc", "#!/bin/sh\n");
    // owner_all makes the script executable, so the search finds it and launches it by its full
    // path.
    fs::permissions(folder.Path() / "xcalc", fs::perms::owner_all);
    Recorder().Calls.clear();
    form.miCalculatorClick();
    EXPECT_EQ(Recorder().Calls, QStringList{"launch: " + QString::fromStdString((folder.Path() / "xcalc").string())});
}

TEST_F(MainFormCommands, ExitAndEscapeAskBeforeClosing)
{
    Start();
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // No to the quit question after Escape keeps the window; Yes after the exit button closes it.
    Recorder().Answers << TAnswer::No;
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    Recorder().Answers << TAnswer::Yes;
    form.btnBackThTest->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Recorder().Calls, (QStringList{"ask: Quit Tonewright ?", "ask: Quit Tonewright ?"}));
}

// The chip dialog speaks the window's language from the first show on.
TEST_F(MainFormCommands, ChipDialogTakesTheTextsOfTheWindowsLanguage)
{
    // Extends the message book with the chip dialog's title and a name for N6V73KT in all three
    // languages.
    twtest::WriteFileBytes(platform::ResolvePath("SYS/MsgBook.msg"),
                           EncodeUtf16Le(std::string(mainform_fixture::kBook) + "sel_ic\tPick a chip\t選晶片\t选芯片\r\n"
                                                                                 "N6V73KT\tN6 73K\tN6 73K tw\tN6 73K cn\r\n",
                                         true));
    Start();
    form.show();
    const TSelectChipForm& chips = *windows->SelectChipForm;
    EXPECT_EQ(chips.windowTitle(), "Pick a chip");
    EXPECT_EQ(chips.lbBody->findItems("N6 73K", Qt::MatchExactly).size(), 1);
    // Switching the main window's language changes the title and the chip list of the already
    // built chip dialog.
    form.miTraditionalChinese->trigger();
    EXPECT_EQ(chips.windowTitle(), "選晶片");
    EXPECT_EQ(chips.lbBody->findItems("N6 73K tw", Qt::MatchExactly).size(), 1);
}

// However the window is closed, a modified project is saved, given up or kept open as answered.
TEST_F(MainFormCommands, ClosingAModifiedProjectAsksToSaveIt)
{
    enum class Way { Close, ExitButton, Escape };
    const struct {
        Way way;
        TAnswer answer;
        bool givesPath;
        bool closes;
        const char* why;
    } cases[] = {
        {Way::Close, TAnswer::Cancel, false, false, "Cancel keeps the program open"},
        {Way::Close, TAnswer::No, false, true, "No ends without saving"},
        {Way::Close, TAnswer::Yes, true, true, "Yes saves, then ends"},
        {Way::Close, TAnswer::Yes, false, false, "a cancelled save keeps the program open"},
        {Way::ExitButton, TAnswer::Cancel, false, false, "Exit asks the same"},
        {Way::ExitButton, TAnswer::Yes, true, true, "Exit saves on Yes"},
        {Way::Escape, TAnswer::No, false, true, "Escape asks the same"},
    };
    for (const auto& c : cases) {
        // The project file is removed before each case, so whether it exists shows what this case
        // alone saved.
        fs::remove(ProjectPath().toStdString());
        StartWithProject("N2KW8Re");
        project.SetSolution("pulse");
        project.SetModified(true);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form)) << c.why;
        Recorder().Answers << c.answer;
        // Only when a path is queued does the save dialog return one, so a Yes answer without a
        // path is a cancelled save.
        if (c.givesPath)
            Recorder().Paths << ProjectPath();
        if (c.way == Way::Close)
            form.close();
        else if (c.way == Way::ExitButton)
            form.btnBackThTest->click();
        else
            QTest::keyClick(&form, Qt::Key_Escape);
        ASSERT_FALSE(Recorder().Calls.isEmpty()) << c.why;
        EXPECT_EQ(Recorder().Calls[0], kLeaveAsk) << c.why;
        // The leave question replaces the quit question; the quit question must not follow it.
        EXPECT_FALSE(Recorder().Calls.contains("ask: Quit Tonewright ?")) << c.why;
        EXPECT_EQ(form.isVisible(), !c.closes) << c.why;
        EXPECT_EQ(fs::exists(ProjectPath().toStdString()), c.givesPath) << c.why;
        EXPECT_EQ(project.Modified(), !c.givesPath) << c.why;
        Recorder().Paths.clear();
    }
}

// Exit and "Yes" while a sound is resampled: the project is saved under its first path, which moves
// its work folder, and the window closes. The job, held in the resampler across the save, ends
// coded at the new rate, and no box comes of it.
TEST_F(MainFormCommands, ExitWhileASoundIsResampledSavesAndShowsNoBox)
{
    LinkEncoders();
    const std::string gate = (folder.Path() / "gate").string();
    fs::remove(sandbox.Path("drovelsrc"));
    // The resampler is a fake tool linked into the sandbox; the test waits for the gate's started
    // file and later writes the gate's open file to let the job finish.
    fs::create_symlink(FAKE_TOOL_PATH, sandbox.Path("drovelsrc"));
    const twtest::ScopedEnv real{"FAKE_EXEC_drovelsrc", (fs::path(TW_PROGRAM_DIR) / "drovelsrc").string()};
    const twtest::ScopedEnv held{"FAKE_GATE_drovelsrc", gate};
    StartWithProject("N6V73KT");
    std::vector<std::int16_t> second(16000);
    // A sawtooth of 16000 samples repeating every 40: sample 0 is -8000 and sample 39 is 400 * 39
    // - 8000 = 7600.
    for (std::size_t i = 0; i < second.size(); ++i)
        second[i] = static_cast<std::int16_t>(400 * static_cast<int>(i % 40) - 8000);
    twtest::WriteFileBytes(folder.Path() / "saw.wav", twtest::MonoWave16(16000, second));
    // A play rate of 8000 for a 16000 Hz sound sends the job through the resampler.
    ASSERT_TRUE(model.Sections.AddSection((folder.Path() / "saw.wav").string(), 8000, 0, enc::SBC, 4));
    TTwSection& section = *model.Sections.GetSection(0);
    form.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(gate + ".started"); }, 30000)) << "the resampler did not run";

    project.SetModified(true);
    Recorder().Answers << TAnswer::Yes;
    Recorder().Paths << ProjectPath();
    form.btnBackThTest->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(project.FileName(), ProjectPath().toStdString());
    twtest::WriteFileBytes(gate + ".open", "");
    EXPECT_TRUE(QTest::qWaitFor([&] { return section.State != sectionstate::Pending; }, 30000));
    // A short wait after the state change lets any queued error or warning reach Recorder before
    // the calls are checked.
    QTest::qWait(50);

    EXPECT_EQ(section.State, sectionstate::Encoded) << section.ErrorText.Get();
    // An empty result from Disagreement means the coded sound agrees with its source at the new
    // rate.
    EXPECT_EQ(twtest::Disagreement(section), "");
    EXPECT_EQ(section.PlayRate, 8000);
    for (const QString& call : Recorder().Calls)
        EXPECT_FALSE(call.startsWith("error") || call.startsWith("warning")) << call.toStdString();
}

// The whole way with the real encoders: New, a sound, Save, Open and Build give the image.
TEST_F(MainFormCommands, NewSaveOpenBuildMakesTheImage)
{
    LinkEncoders();
    RomIdMap().LoadFromFile();
    StartWithProject("N6V73KT");
    project.SetSolution("Buttons");
    project.InitAppOptions();
    ASSERT_TRUE(project.LoadAppProgram(nullptr, "")) << project.LastError();
    twtest::WriteFileBytes(folder.Path() / "tone.wav", ToneWave());
    ASSERT_TRUE(model.Sections.AddSection((folder.Path() / "tone.wav").string(), 16000, 0, model.Sections.DefaultEncoder, 4));
    project.TriggerTable().GetLastTrigger()->AddGroup()->SetText("<play:tone.wav>");
    WaitEncoded();
    Save();

    Recorder().Paths << ProjectPath();
    form.miOpenProjectClick();
    EXPECT_EQ(Recorder().Calls.last(), "info: p.twp has been loaded !");
    EXPECT_EQ(form.windowTitle(), ProjectPath());
    ASSERT_EQ(model.Sections.SectionCount(), 1);
    WaitEncoded();

    int errors = -1;
    // Replaces the modal build window: it is shown, waited on for up to a minute until Close is
    // enabled, its error count is read, and it is hidden again.
    windows->ShowModal = [&](QDialog& dialog) {
        auto& build = static_cast<TBuildForm&>(dialog);
        build.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return build.btnClose->isEnabled(); }, 60000));
        errors = build.ErrorTotal();
        build.hide();
        return 0;
    };
    form.miBuildProjectClick();
    EXPECT_EQ(errors, 0);
    EXPECT_TRUE(fs::exists(Output(".spi.bin")));
}

// A sound that fails to encode is reported by the window once its job is done.
TEST_F(MainFormCommands, FailedEncodingIsShownWithItsFile)
{
    StartWithProject("N6V73KT");
    const fs::path sound = folder.Path() / "broken.wav";
    twtest::WriteFileBytes(sound, "RIFF but no wave");
    ASSERT_TRUE(model.Sections.AddSection(sound.string(), 16000, 0, model.Sections.DefaultEncoder, 4));
    // No encoders are linked; the check waits for the encoding thread to go idle, then requires
    // the sound to have failed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.EncThread.IsBusy(); }, 60000));
    const TTwSection& section = *model.Sections.GetSection(0);
    ASSERT_EQ(section.State, sectionstate::Failed);
    ASSERT_FALSE(Recorder().Calls.isEmpty());
    // The error shows the section's error text, a blank line, then the file name.
    EXPECT_EQ(Recorder().Calls.last().toStdString(), "error: " + section.ErrorText.Get() + "\n\n" + section.FileName.Get());
}

// A sound file changed on disk is offered for reloading once per change, whatever the answer.
TEST_F(MainFormCommands, ChangedSoundFileIsOfferedOnceOnActivation)
{
    LinkEncoders();
    StartWithProject("N6V73KT");
    const fs::path sound = folder.Path() / "tone.wav";
    twtest::WriteFileBytes(sound, ToneWave());
    ASSERT_TRUE(model.Sections.AddSection(sound.string(), 16000, 0, model.Sections.DefaultEncoder, 4));
    WaitEncoded();
    form.show();
    form.CheckModifiedFiles();
    EXPECT_TRUE(Recorder().Calls.isEmpty()) << "nothing changed";

    // Moving the modification time 5 seconds ahead is enough for the check to treat the file as
    // changed.
    fs::last_write_time(sound, fs::last_write_time(sound) + std::chrono::seconds(5));
    Recorder().Calls.clear();
    Recorder().Answers = {TAnswer::No};
    form.CheckModifiedFiles();
    EXPECT_EQ(Recorder().Calls, QStringList({QString::fromStdString("ask: reload modified file ? \n\n" + sound.string() + "\n")}));
    // A second check with no new change asks nothing, although the last answer was No.
    form.CheckModifiedFiles();
    EXPECT_EQ(Recorder().Calls.size(), 1) << "the same change is not asked about again";

    fs::last_write_time(sound, fs::last_write_time(sound) + std::chrono::seconds(5));
    Recorder().Answers = {TAnswer::Yes};
    form.CheckModifiedFiles();
    // Yes puts the section back to Pending for reloading, and the test waits for it to be encoded
    // again.
    EXPECT_EQ(model.Sections.GetSection(0)->State, sectionstate::Pending) << "queued for reloading";
    WaitEncoded();
}

} // namespace
