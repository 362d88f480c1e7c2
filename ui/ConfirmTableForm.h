#pragma once

#include <string>
#include <vector>

// The head lines of the HTML confirmation report, read once at start-up from
// "\SYS\confirmtable.header"; no window is ever shown for it.
class TConfirmTableForm {
public:
    TConfirmTableForm();

    // Empty when the file is missing: the report then starts without a head.
    std::vector<std::string> HeaderLines;
};
