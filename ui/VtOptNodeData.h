#pragma once

#include <string>

// One row of an option list: an option of the shown category with its caption and value text.
struct TVtOptNodeData {
    int Indent = 0;
    std::string Name;
    std::string Caption;
    std::string Event;
    std::string Type;
    std::string Enable;
    std::string DisplayText;
    // The enable condition's result, evaluated when the rows are built.
    bool Enabled = true;
};
