#include "ui/QtUiServices.h"
#include "ui/TwApplication.h"

#include "core/Global.h"

#include <QLabel>
#include <QMainWindow>

// Until the main window lands the program opens an empty frame with its name.
int main(int argc, char** argv)
{
    TwApplication app(argc, argv);
    QtUiServices services;
    SetUiServices(&services);
    InstallCoreErrorBox();
    AppGlobal();
    QMainWindow window;
    window.setWindowTitle(QString::fromStdString(AppName));
    window.setCentralWidget(new QLabel(QString::fromStdString(AppName), &window));
    window.resize(640, 400);
    window.show();
    return app.exec();
}
