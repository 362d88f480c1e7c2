#pragma once

#include "tests/ui/UiTestSandbox.h"

#include "ui/MainForm.h"
#include "ui/QtGuiDispatcher.h"
#include "ui/TwWindows.h"

#include "project/TwModel.h"

#include <QDialog>
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

// Waits for every sound of the window's table to be encoded and the window to have taken the
// finished jobs; a minute at most.
void WaitUntilEncoded(TTwModel& model, TMainForm& form);

// The main window with its windows over the sample program folder, speaking the books' default
// texts; modal windows are recorded by class name and answered with ModalResult.
class MainWindowFixture : public ::testing::Test {
protected:
    MainWindowFixture();
    ~MainWindowFixture() override;

    void Start(const std::string& config = {});
    // A new project on the chip given in the profile.
    void StartWithProject(const std::string& chip = "N6V73KT");

    QString ProjectPath() const;
    std::filesystem::path Output(const char* extension) const;

    void LinkEncoders() const { sandbox.LinkEncoders(); }
    void WaitEncoded() { WaitUntilEncoded(model, form); }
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
};
