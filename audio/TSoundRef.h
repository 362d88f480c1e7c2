#pragma once

#include <string>

// A sound that an option value of the chosen program names.
struct TSoundRef {
    std::string option;
    // A sound file name, "default", "no sound" or empty.
    std::string text;
    bool found = false;
};
