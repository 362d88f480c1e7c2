#pragma once

#include "tests/support/TempDir.h"
#include "tests/ui/UiTestSandbox.h"

#include "ui/MainForm.h"
#include "ui/QtGuiDispatcher.h"
#include "ui/TwWindows.h"

#include "project/TwModel.h"

#include <QDialog>
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

// The main window with its windows over the sample program folder, speaking the books' default
// texts; modal windows are recorded by class name, given to OnModal when set, and answered with
// ModalResult.
class MainFormFixture : public ::testing::Test {
protected:
    MainFormFixture();
    ~MainFormFixture() override;

    void Start(const std::string& config = {});
    // A new project on the chip given in the profile.
    void StartWithProject(const std::string& chip = "N6V73KT");

    QString ProjectPath() const;
    std::filesystem::path Output(const char* extension) const;

    // The program folder's encoders, so sounds encode as in the program.
    void LinkEncoders() const;
    // Waits for the sound to be encoded and the window to have taken the finished job.
    void WaitEncoded();
    // Waits until the thread and the window are idle.
    void WaitIdle();
    void Save();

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
