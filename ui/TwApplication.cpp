/*
 * Wraps every event delivery in the guard, so a thrown exception is reported and the event counts
 * as not handled.
 */
#include "ui/TwApplication.h"

#include "ui/Guard.h"

TwApplication::TwApplication(int& argc, char** argv) : QApplication(argc, argv)
{
}

bool TwApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    Guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
