#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The folder of per-user runtime objects (locks, sockets): $XDG_RUNTIME_DIR, else the
// temporary folder.
std::filesystem::path RuntimeFolder();

// A mutex named across processes: an exclusive lock on the file "<name>.lock" in the runtime
// folder. The kernel releases it when the owning process ends, however it ends.
class TNamedMutex {
public:
    // Tries to take the lock at once; Owned() tells whether it was free.
    explicit TNamedMutex(const std::string& name);
    ~TNamedMutex();
    TNamedMutex(const TNamedMutex&) = delete;
    TNamedMutex& operator=(const TNamedMutex&) = delete;

    // False when another process holds it (or the lock file cannot be opened).
    bool Owned() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace platform
