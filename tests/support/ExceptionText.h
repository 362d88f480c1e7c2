#pragma once

#include "platform/Error.h"

#include <string>
#include <utility>

namespace twtest {

// What ExceptionText gives for a call that raised nothing.
inline const std::string NoException = "<no exception>";

// The what() text of the exception of type Exception that the call raised, or NoException.
// An exception of any other type passes through, so the test fails on it.
template <class Exception = tw::Error, class Call>
std::string ExceptionText(Call&& call)
{
    try {
        std::forward<Call>(call)();
    } catch (const Exception& error) {
        return error.what();
    }
    return NoException;
}

} // namespace twtest
