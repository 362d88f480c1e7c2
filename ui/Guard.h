#pragma once

#include <exception>
#include <utility>

// Shows the text of an exception that escaped a handler in the error box.
void ReportEscapedException(std::exception_ptr error);

// Runs a slot or handler body; an exception that escapes it is shown in the error box and the
// program carries on, as every window's handlers expect.
template <class Body>
void Guarded(Body&& body)
{
    try {
        std::forward<Body>(body)();
    } catch (...) {
        ReportEscapedException(std::current_exception());
    }
}
