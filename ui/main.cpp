#include "ui/QtUiServices.h"
#include "ui/TwApplication.h"

#include "core/Global.h"
#include "platform/BuildStamp.h"
#include "platform/NamedMutex.h"

#include <QLabel>
#include <QMainWindow>

// Until the project model is wired in, the program opens an empty frame with its name.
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
    QMainWindow window;
    window.setWindowTitle(QString::fromStdString(AppName));
    window.setCentralWidget(new QLabel(QString::fromStdString(AppName), &window));
    window.resize(640, 400);
    window.show();
    return app.exec();
}
