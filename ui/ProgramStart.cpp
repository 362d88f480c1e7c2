/*
 * Creates the main window first; only on success are the windows made and handed to it, with
 * ownership returned to the caller.
 */
#include "ui/ProgramStart.h"

#include "ui/MainForm.h"
#include "ui/TwWindows.h"

std::unique_ptr<TTwWindows> StartProgram(TTwModel& model, TMainForm& mainForm)
{
    if (!mainForm.FormCreate())
        return nullptr;
    auto windows = std::make_unique<TTwWindows>(model);
    mainForm.SetWindows(windows.get());
    return windows;
}
