#include "platform/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

// What mkstemp makes unique. A temporary is named after its target with this behind, so whoever
// keeps the target's files by name keeps its temporary too.
constexpr std::string_view TemporarySuffix = ".twXXXXXX";
// Link chains longer than the system follows are left to fail where the system says so.
constexpr int MaxLinkHops = 40;
// The piece a spooled file is copied through to its device or pipe in.
constexpr std::size_t SpoolCopyBlock = 256 * 1024;

// The target's name, cut so that the temporary's name fits wherever the target's does.
std::string TemporaryName(const std::filesystem::path& target)
{
    const std::string name = target.filename().string();
    return name.substr(0, std::min(name.size(), NAME_MAX - TemporarySuffix.size())).append(TemporarySuffix);
}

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

// Writes every byte, at the file's position or, given one, at that offset.
bool WriteAll(int fd, std::string_view bytes, off_t offset = -1)
{
    while (!bytes.empty()) {
        const ssize_t written = offset < 0 ? ::write(fd, bytes.data(), bytes.size())
                                           : ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
        if (offset >= 0)
            offset += written;
    }
    return true;
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const std::filesystem::path& target, Rewrite rewrite)
    : target_(FollowLinks(target))
{
    if (!IsExistingNonRegular(target_)) {
        OpenTemporary();
        return;
    }
    direct_ = true;
    if (rewrite == Rewrite::Yes) {
        OpenSpool();
        return;
    }
    fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0)
        Fail();
}

void AtomicFileWriter::OpenTemporary()
{
    temp_ = (target_.parent_path() / TemporaryName(target_)).string();
    fd_ = ::mkstemp(temp_.data());
    if (fd_ < 0) {
        temp_.clear();
        Fail();
        return;
    }
    if (::fchmod(fd_, ModeFor(target_)) != 0)
        Fail();
}

// Unlinked at once, so it goes with the process whatever happens.
void AtomicFileWriter::OpenSpool()
{
    spooled_ = true;
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    std::string name = ((error ? std::filesystem::path("/tmp") : folder) / TemporarySuffix).string();
    fd_ = ::mkstemp(name.data());
    if (fd_ < 0) {
        Fail();
        return;
    }
    ::unlink(name.c_str());
}

bool AtomicFileWriter::CopySpoolToTarget()
{
    const int target = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    if (target < 0)
        return Fail();
    std::vector<char> block(SpoolCopyBlock);
    bool copied = true;
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(fd_, block.data(), block.size(), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            copied = got == 0 || Fail();
            break;
        }
        if (!WriteAll(target, std::string_view(block.data(), static_cast<std::size_t>(got)))) {
            copied = Fail();
            break;
        }
        at += got;
    }
    const bool closed = ::close(target) == 0 || Fail();
    return copied && closed;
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

bool AtomicFileWriter::WriteAt(std::uint64_t offset, std::string_view bytes)
{
    if (error_ != 0)
        return false;
    return WriteAll(fd_, bytes, static_cast<off_t>(offset)) || Fail();
}

bool AtomicFileWriter::Commit()
{
    if (fd_ < 0)
        return false;
    if (spooled_ && error_ == 0)
        CopySpoolToTarget();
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
