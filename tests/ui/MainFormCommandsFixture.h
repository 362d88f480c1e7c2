#pragma once

#include "tests/ui/RecordingUiServices.h"
#include "tests/ui/UiTestSandbox.h"

#include "ui/MainForm.h"
#include "ui/ProgramStart.h"
#include "ui/QtGuiDispatcher.h"
#include "ui/TwWindows.h"

#include "audio/TwSectionTable.h"
#include "core/Global.h"
#include "platform/PathResolver.h"
#include "project/Romidmap.h"
#include "project/TwModel.h"
#include "tools/datapack/Utf16Text.h"

#include <QDialog>
#include <QStackedWidget>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace mainform_fixture {

namespace fs = std::filesystem;

inline constexpr const char* kPack = "id\tlabel\tEnglish\tTraditional Chinese\tSimplified Chinese\r\n"
                                     "100\tmenu.file\t&File\t檔案(&F)\t文件(&F)\r\n";
inline constexpr const char* kBook = "key\tEnglish\tTraditional Chinese\tSimplified Chinese\r\n"
                                     "copyright\t(c) Drovel\t(c) Drovel tw\t(c) Drovel cn\r\n";

// Waits, a minute at most, until the thread and the window are idle: the encoder status bar goes
// when the window has seen the queue idle.
inline void WaitUntilIdle(TTwModel& model, TMainForm& form)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.EncThread.IsBusy() && form.EncStatusBar->isHidden(); }, 60000));
}

// Waits, a minute at most, for every sound of the window's table to be encoded and the window to
// have taken the finished jobs.
inline void WaitUntilEncoded(TTwModel& model, TMainForm& form)
{
    const auto settled = [&] {
        for (int i = 0; i < model.Sections.SectionCount(); ++i) {
            if (model.Sections.GetSection(i)->State == sectionstate::Pending)
                return false;
        }
        return true;
    };
    ASSERT_TRUE(QTest::qWaitFor(settled, 60000));
    for (int i = 0; i < model.Sections.SectionCount(); ++i) {
        const TTwSection& section = *model.Sections.GetSection(i);
        ASSERT_EQ(section.State, sectionstate::Encoded) << section.FileName.Get() << ": " << section.ErrorText.Get();
    }
    WaitUntilIdle(model, form);
}

// The main window with its windows over the sample program folder, speaking the books' default
// texts; modal windows are recorded by class name, given to OnModal when set, and answered with
// ModalResult.
class MainFormCommands : public ::testing::Test {
protected:
    MainFormCommands()
    {
        sandbox.CopySampleData();
        twtest::WriteFileBytes(platform::ResolvePath("SYS/LanguagePack.msg"), EncodeUtf16Le(kPack, true));
        twtest::WriteFileBytes(platform::ResolvePath("SYS/MsgBook.msg"), EncodeUtf16Le(kBook, true));
        AppGlobal().ProgramFolder = AppPath;
        AppGlobal().WriteLanguage("en");
    }
    ~MainFormCommands() override { RomIdMap().Map.clear(); }

    void Start(const std::string& config = {})
    {
        sandbox.Write("config.pro", config);
        windows = StartProgram(model, form);
        ASSERT_TRUE(windows);
        windows->ShowModal = [this](QDialog& dialog) {
            Shown << dialog.metaObject()->className();
            if (OnModal)
                OnModal(dialog);
            return ModalResult;
        };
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
    fs::path Output(const char* extension) const { return folder.Path() / "output" / (std::string("p") + extension); }

    void LinkEncoders() const { sandbox.LinkEncoders(); }
    void WaitEncoded() { WaitUntilEncoded(model, form); }
    void WaitIdle() { WaitUntilIdle(model, form); }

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
    std::function<void(QDialog&)> OnModal;
};

} // namespace mainform_fixture

using mainform_fixture::MainFormCommands;
using mainform_fixture::WaitUntilEncoded;
using mainform_fixture::WaitUntilIdle;
