#include "platform/AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Short and of fixed length, so any name the folder takes has a temporary name that fits too.
constexpr const char* TemporaryName = ".twXXXXXX";
// Link chains longer than the system follows are left to fail where the system says so.
constexpr int MaxLinkHops = 40;

// The new file keeps the mode of the file it replaces; a new file gets rw-r--r--.
mode_t ModeFor(const std::filesystem::path& target)
{
    struct stat info {};
    return ::stat(target.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0644;
}

// The path with every symbolic link on its last component followed, dangling ones included.
std::filesystem::path FollowLinks(std::filesystem::path path)
{
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        std::error_code error;
        if (!std::filesystem::is_symlink(path, error))
            return path;
        const std::filesystem::path link = std::filesystem::read_symlink(path, error);
        if (error)
            return path;
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    return path;
}

bool IsExistingNonRegular(const std::filesystem::path& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const std::filesystem::path& target) : target_(FollowLinks(target))
{
    if (!IsExistingNonRegular(target_)) {
        OpenTemporary();
        return;
    }
    direct_ = true;
    fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0)
        Fail();
}

void AtomicFileWriter::OpenTemporary()
{
    const std::filesystem::path folder = target_.parent_path();
    temp_ = (folder.empty() ? std::filesystem::path(TemporaryName) : folder / TemporaryName).string();
    fd_ = ::mkstemp(temp_.data());
    if (fd_ < 0) {
        temp_.clear();
        Fail();
        return;
    }
    if (::fchmod(fd_, ModeFor(target_)) != 0)
        Fail();
}

AtomicFileWriter::~AtomicFileWriter()
{
    Discard();
}

bool AtomicFileWriter::Fail()
{
    if (error_ == 0)
        error_ = errno != 0 ? errno : EIO;
    return false;
}

bool AtomicFileWriter::Write(std::string_view bytes)
{
    if (error_ != 0)
        return false;
    return WriteAll(fd_, bytes) || Fail();
}

bool AtomicFileWriter::Commit()
{
    if (fd_ < 0)
        return false;
    const bool closed = ::close(fd_) == 0 || Fail();
    fd_ = -1;
    if (direct_)
        return closed && error_ == 0;
    if (error_ != 0 || ::rename(temp_.c_str(), target_.c_str()) != 0) {
        Fail();
        ::unlink(temp_.c_str());
        temp_.clear();
        return false;
    }
    temp_.clear();
    return true;
}

void AtomicFileWriter::Discard()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temp_.empty())
        ::unlink(temp_.c_str());
    temp_.clear();
}

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes)
{
    AtomicFileWriter writer(target);
    return writer.Write(bytes) && writer.Commit();
}

bool IsSameFile(const std::filesystem::path& first, const std::filesystem::path& second)
{
    struct stat a {};
    struct stat b {};
    return ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev
        && a.st_ino == b.st_ino;
}

} // namespace platform
