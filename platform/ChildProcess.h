#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A child program started with posix_spawn: standard handles on /dev/null, no other
// descriptor inherited, in a process group of its own, with our environment and folder.
class ChildProcess {
public:
    // The exit code reported for a child that was not waited for.
    static constexpr int StillRunning = 259;
    // The exit code reported for a child ended by a signal or whose status cannot be read.
    static constexpr int NoExitCode = -1;

    // Starts the program with argv[0] set to its path; none when it cannot be started.
    static std::optional<ChildProcess> Start(const std::filesystem::path& program, const std::vector<std::string>& arguments);

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&&) = delete;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // A child never waited for is reaped in the background.
    ~ChildProcess();

    // Waits without a time limit; the exit status, or NoExitCode.
    int Wait();

private:
    explicit ChildProcess(int pid) : pid_(pid) {}
    int pid_;
};

// The executable a program name stands for: a name ending ".exe" means the file without it;
// a name with a folder is tried there first, then the file name in the program folder and
// on PATH. None when no executable file is found.
std::optional<std::filesystem::path> FindProgram(const std::string& program);

} // namespace platform
