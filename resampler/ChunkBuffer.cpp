#include "resampler/ChunkBuffer.h"

#include "resampler/Scramble.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

namespace drovelsrc {
namespace {

constexpr const char* kSaveError = "SaveToFile() ";
constexpr std::size_t kMaxSystemMessage = 255;

bool WriteAll(int file, const std::uint8_t* bytes, std::size_t count)
{
    while (count > 0) {
        const ssize_t written = ::write(file, bytes, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

void ChunkBuffer::Clear()
{
    blocks_.clear();
    position_ = 0;
    size_ = 0;
}

void ChunkBuffer::Append(const std::uint8_t* bytes, std::size_t count)
{
    while (count > 0) {
        const std::size_t block = position_ / kBlockSize;
        const std::size_t offset = position_ % kBlockSize;
        while (blocks_.size() <= block)
            blocks_.push_back(std::make_unique<Block>());
        const std::size_t part = std::min(count, kBlockSize - offset);
        std::copy_n(bytes, part, blocks_[block]->data() + offset);
        bytes += part;
        count -= part;
        position_ += part;
        size_ = std::max(size_, position_);
    }
}

void ChunkBuffer::SetSystemError(int error)
{
    errorText_ = kSaveError + std::string(std::strerror(error)).substr(0, kMaxSystemMessage);
}

bool ChunkBuffer::SaveToFile(const std::string& path)
{
    errorText_.clear();
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) {
        SetSystemError(errno);
        return false;
    }
    const bool written = WriteScrambled(file);
    const int writeError = errno;
    const bool closed = ::close(file) == 0;
    if (written && closed)
        return true;
    SetSystemError(written ? errno : writeError);
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error))
        std::filesystem::remove(path, error);
    return false;
}

// Block j of the content is XORed from WAVE index j * 4096, which is 0 modulo the window.
bool ChunkBuffer::WriteScrambled(int file)
{
    const LeadBlock lead = MakeLeadBlock();
    if (!WriteAll(file, lead.data(), lead.size()))
        return false;
    Block piece;
    for (std::size_t block = 0; block < blocks_.size(); ++block) {
        const std::size_t start = block * kBlockSize;
        const std::size_t used = std::min(kBlockSize, size_ - start);
        std::copy_n(blocks_[block]->data(), used, piece.data());
        XorWithLeadWindow(lead, piece.data(), used, start);
        if (!WriteAll(file, piece.data(), used))
            return false;
    }
    return true;
}

} // namespace drovelsrc
