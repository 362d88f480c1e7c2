#include "ui/MainForm.h"
#include "ui/ProgramStart.h"
#include "ui/QtGuiDispatcher.h"
#include "ui/QtUiServices.h"
#include "ui/TwApplication.h"
#include "ui/TwWindows.h"

#include "core/Global.h"
#include "platform/BuildStamp.h"
#include "platform/NamedMutex.h"
#include "project/TwModel.h"

// One running copy at a time. The model is built before the main window, which reads the
// profile and the books as it is created; the windows its commands show come after it. The
// model's encoding thread stops after the windows.
int main(int argc, char** argv)
{
    TwApplication app(argc, argv);
    QtUiServices services;
    SetUiServices(&services);
    const platform::TNamedMutex instance(AppName);
    if (!instance.Owned()) {
        services.ShowError("Tonewright is running already !");
        return 0;
    }
    BuildStamp = platform::BuildStampText;
    InstallCoreErrorBox();
    AppGlobal();
    TQtGuiDispatcher dispatcher;
    TTwModel model(dispatcher);
    TMainForm mainForm(model);
    const std::unique_ptr<TTwWindows> windows = StartProgram(model, mainForm);
    if (!windows)
        return 0;
    mainForm.show();
    return app.exec();
}
