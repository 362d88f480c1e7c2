#include "ui/Guard.h"

#include "ui/UiServices.h"

#include <cstdio>
#include <stdexcept>

// Turns a caught exception into text, using what() for a standard exception and a fixed text
// otherwise, and shows it; if showing fails, the text goes to stderr.
void ReportEscapedException(std::exception_ptr error)
{
    QString text = "Unknown exception !";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
    }
    try {
        UiServices().ShowError(text);
    } catch (...) {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    }
}
