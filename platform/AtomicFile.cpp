#include "platform/AtomicFile.h"

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// The new file keeps the mode of the file it replaces; a new file gets rw-r--r--.
mode_t ModeFor(const std::filesystem::path& target)
{
    struct stat info {};
    return ::stat(target.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0644;
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const std::filesystem::path& target)
    : target_(target)
    , temp_((target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string())
{
    fd_ = ::mkstemp(temp_.data());
    ok_ = fd_ >= 0 && ::fchmod(fd_, ModeFor(target)) == 0;
}

AtomicFileWriter::~AtomicFileWriter()
{
    Discard();
}

bool AtomicFileWriter::Write(std::string_view bytes)
{
    ok_ = ok_ && WriteAll(fd_, bytes);
    return ok_;
}

bool AtomicFileWriter::Commit()
{
    if (fd_ < 0)
        return false;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!ok_ || !closed || ::rename(temp_.c_str(), target_.c_str()) != 0) {
        ::unlink(temp_.c_str());
        ok_ = false;
        return false;
    }
    temp_.clear();
    return true;
}

void AtomicFileWriter::Discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
        ::unlink(temp_.c_str());
    }
}

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes)
{
    AtomicFileWriter writer(target);
    return writer.Write(bytes) && writer.Commit();
}

} // namespace platform
