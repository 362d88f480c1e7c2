#pragma once

#include <QApplication>

// The application object: an exception that escapes any event handler is shown in the error
// box and the event loop carries on.
class TwApplication : public QApplication {
public:
    TwApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
