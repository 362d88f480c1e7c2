#pragma once

#include <optional>
#include <string>
#include <vector>

// How a run of an outside program ended.
struct TOutsideRun {
    bool started = false;
    // The exit code; the errno when it could not be started; ExceptionCode when a signal ended it.
    int code = 0;
};

// Starts the program with the arguments (argv[0] is its path), no shell, and waits without a
// time limit. A program that is not found is not started, with code ENOENT.
class TOutsideProgram {
public:
    // The code of a run whose status cannot be read, as the wait of the original reported it.
    static constexpr int ExceptionCode = 61441;

    static TOutsideRun Run(const std::optional<std::string>& program, const std::vector<std::string>& arguments);
};
