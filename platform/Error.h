#pragma once

#include <stdexcept>
#include <string>

namespace tw {

// The one exception type of the program's own faults; what() is the exact message text.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace tw
