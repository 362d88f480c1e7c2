/*
 * Takes a cross-process lock by holding an exclusive flock on a per-name file in the runtime
 * folder; the lock lasts while the descriptor stays open, so the destructor's close releases it.
 */
#include "platform/NamedMutex.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

std::filesystem::path RuntimeFolder()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0')
        return runtime;
    std::error_code error;
    return std::filesystem::temp_directory_path(error);
}

TNamedMutex::TNamedMutex(const std::string& name)
{
    const std::filesystem::path path = RuntimeFolder() / (name + ".lock");
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0)
        return;
    int result;
    // A signal interrupting flock only repeats the try; a lock held elsewhere ends the loop, and
    // the file is closed so Owned() reports false.
    do
        result = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result == 0)
        return;
    ::close(fd_);
    fd_ = -1;
}

TNamedMutex::~TNamedMutex()
{
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace platform
