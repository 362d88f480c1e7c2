/*
 * Starts external programs with posix_spawn, reaps them, and finds the executable that a program
 * name stands for. Start builds a null-ended argument array and spawns with SpawnSetup's file
 * actions and attributes. It returns a move-only ChildProcess holding the pid, which Wait reaps,
 * or else the destructor on a detached thread. FindProgram builds an ordered list of candidate
 * paths and returns the first one that is an executable regular file.
 */
#include "platform/ChildProcess.h"

#include "platform/PathResolver.h"
#include "platform/ProgramFolder.h"
#include "platform/TextCase.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {

class SpawnSetup {
public:
    SpawnSetup()
    {
        posix_spawn_file_actions_init(&actions_);
        posix_spawnattr_init(&attributes_);
        for (int fd = 0; fd <= 2; ++fd)
            posix_spawn_file_actions_addopen(&actions_, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
        // Closes every descriptor from 3 up in the child, after the three standard ones were
        // reopened on /dev/null.
        posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETPGROUP);
        // Group 0 makes the child's own pid its process group id.
        posix_spawnattr_setpgroup(&attributes_, 0);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attributes_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    const posix_spawn_file_actions_t* Actions() const { return &actions_; }
    const posix_spawnattr_t* Attributes() const { return &attributes_; }

private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
};

int WaitForPid(int pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return ChildProcess::NoExitCode;
    }
    // A child ended by a signal has no exit status, so it reports NoExitCode.
    return WIFEXITED(status) ? WEXITSTATUS(status) : ChildProcess::NoExitCode;
}

bool IsExecutableFile(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

std::string WithoutExe(const std::string& program)
{
    constexpr std::string_view exe = ".exe";
    // The name must be longer than ".exe", so ".exe" alone stays as written.
    if (program.size() > exe.size() && SameTextIgnoreCase(std::string_view(program).substr(program.size() - exe.size()), exe))
        return program.substr(0, program.size() - exe.size());
    return program;
}

} // namespace

std::optional<ChildProcess> ChildProcess::Start(const std::filesystem::path& program, const std::vector<std::string>& arguments)
{
    std::vector<std::string> texts{program.string()};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    // texts owns the strings, so the pointers in argv stay valid through the spawn; argv ends in a
    // null pointer.
    argv.push_back(nullptr);

    const SpawnSetup setup;
    pid_t pid = 0;
    if (::posix_spawn(&pid, texts.front().c_str(), setup.Actions(), setup.Attributes(), argv.data(), environ) != 0)
        return std::nullopt;
    return ChildProcess(pid);
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept : pid_(other.pid_)
{
    // A pid of 0 makes the destructor and Wait of the moved-from object do nothing.
    other.pid_ = 0;
}

ChildProcess::~ChildProcess()
{
    if (pid_ > 0)
        std::thread([pid = pid_] { WaitForPid(pid); }).detach();
}

int ChildProcess::Wait()
{
    if (pid_ <= 0)
        return NoExitCode;
    const int code = WaitForPid(pid_);
    // Cleared after reaping, so a second Wait returns NoExitCode and the destructor starts no
    // thread.
    pid_ = 0;
    return code;
}

std::optional<std::filesystem::path> FindProgram(const std::string& program)
{
    const std::string name = WithoutExe(program);
    if (name.empty())
        return std::nullopt;
    std::vector<std::filesystem::path> candidates;
    const bool hasFolder = name.find_first_of("/\\") != std::string::npos;
    if (hasFolder)
        candidates.push_back(ResolvePath(name));
    // With no separator, find_last_of gives npos, and npos + 1 wraps to 0, which takes the whole
    // name.
    const std::string fileName = name.substr(name.find_last_of("/\\") + 1);
    candidates.push_back(ResolvePath(fileName));
    if (const char* path = std::getenv("PATH"); path != nullptr) {
        std::string_view folders(path);
        size_t start = 0;
        // Each colon-separated folder is tried with the file name, and empty entries are skipped.
        // Example: "/bin::/usr/bin" yields /bin and /usr/bin.
        while (start <= folders.size()) {
            const size_t end = std::min(folders.find(':', start), folders.size());
            if (end > start)
                candidates.push_back(std::filesystem::path(folders.substr(start, end - start)) / fileName);
            start = end + 1;
        }
    }
    for (const auto& candidate : candidates) {
        if (IsExecutableFile(candidate))
            return candidate;
    }
    return std::nullopt;
}

} // namespace platform
