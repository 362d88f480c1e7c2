#pragma once

#include "tests/ui/RecordingUiServices.h"
#include "tests/ui/UiTestSandbox.h"

#include "ui/MainForm.h"
#include "ui/QtGuiDispatcher.h"
#include "ui/TwWindows.h"

#include "core/Global.h"
#include "platform/PathResolver.h"
#include "project/Romidmap.h"
#include "project/TwModel.h"
#include "tools/datapack/Utf16Text.h"

#include <QDialog>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

// The main window with its windows over the sample program folder, speaking the books' default
// texts; modal windows are recorded by class name and answered with ModalResult.
class MainFormCommands : public ::testing::Test {
protected:
    static constexpr const char* kPack = "id\tlabel\tEnglish\tTraditional Chinese\tSimplified Chinese\r\n"
                                         "100\tmenu.file\t&File\t檔案(&F)\t文件(&F)\r\n";
    static constexpr const char* kBook = "key\tEnglish\tTraditional Chinese\tSimplified Chinese\r\n"
                                         "copyright\t(c) Drovel\t(c) Drovel tw\t(c) Drovel cn\r\n";

    MainFormCommands()
    {
        namespace fs = std::filesystem;
        fs::copy(fs::path(TW_PROGRAM_DIR) / "SYS", platform::ResolvePath("SYS"),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        twtest::WriteFileBytes(platform::ResolvePath("SYS/LanguagePack.msg"), EncodeUtf16Le(kPack, true));
        twtest::WriteFileBytes(platform::ResolvePath("SYS/MsgBook.msg"), EncodeUtf16Le(kBook, true));
        AppGlobal().ProgramFolder = AppPath;
        AppGlobal().WriteLanguage("en");
    }
    ~MainFormCommands() override { RomIdMap().Map.clear(); }

    void Start(const std::string& config = {})
    {
        sandbox.Write("config.pro", config);
        ASSERT_TRUE(form.FormCreate());
        windows = std::make_unique<TTwWindows>(model);
        windows->ShowModal = [this](QDialog& dialog) {
            Shown << dialog.metaObject()->className();
            return ModalResult;
        };
        form.SetWindows(windows.get());
        Recorder().Calls.clear();
    }

    // A new project on the chip given in the profile.
    void StartWithProject(const std::string& chip = "N6V73KT")
    {
        Start("gui.body.fixed=" + chip + "\n");
        form.btnNewProjectClick();
        Recorder().Calls.clear();
    }

    QString ProjectPath() const { return QString::fromStdString((folder.Path() / "p.twp").string()); }
    std::filesystem::path Output(const char* extension) const { return folder.Path() / "output" / (std::string("p") + extension); }

    // The program folder's encoders, so sounds encode as in the program.
    void LinkEncoders() const
    {
        for (const char* program : {"N6SBC", "drovelsrc", "mfrecode"})
            std::filesystem::create_symlink(std::filesystem::path(TW_PROGRAM_DIR) / program, sandbox.Path(program));
    }

    // Waits for the sound to be encoded and the window to have taken the finished job.
    void WaitEncoded()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.Sections.GetSection(0)->State != sectionstate::Pending; }, 60000));
        ASSERT_EQ(model.Sections.GetSection(0)->State, sectionstate::Encoded);
        // The encoder status bar goes when the window has seen the queue idle.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model.EncThread.IsBusy() && form.EncStatusBar->isHidden(); }, 10000));
    }

    void Save()
    {
        Recorder().Paths << ProjectPath();
        form.miSaveProjectClick();
        ASSERT_EQ(project.FileName(), ProjectPath().toStdString());
        Recorder().Calls.clear();
    }

    UiTestSandbox sandbox;
    twtest::TempDir folder;
    TQtGuiDispatcher dispatcher;
    TTwModel model{dispatcher};
    TProjectTW& project = model.Project;
    TMainForm form{model};
    std::unique_ptr<TTwWindows> windows;
    QStringList Shown;
    int ModalResult = QDialog::Rejected;
};
