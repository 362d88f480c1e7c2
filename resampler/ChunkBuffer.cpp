#include "resampler/ChunkBuffer.h"

#include "platform/AtomicFile.h"
#include "resampler/Scramble.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace drovelsrc {
namespace {

constexpr const char* kSaveError = "SaveToFile() ";
constexpr std::size_t kMaxSystemMessage = 255;
// Blocks scrambled and written together.
constexpr std::size_t kBlocksPerWrite = 16;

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

std::string ChunkBuffer::SaveErrorText(int error)
{
    return kSaveError + std::string(std::strerror(error)).substr(0, kMaxSystemMessage);
}

// Written beside the target and renamed into place when whole (a device or pipe is written
// through), so neither a failed nor a stopped save leaves a partial file that looks whole.
bool ChunkBuffer::SaveToFile(const std::string& path)
{
    errorText_.clear();
    platform::AtomicFileWriter file(path);
    if (WriteScrambled(file) && file.Commit())
        return true;
    errorText_ = SaveErrorText(file.ErrorNumber());
    return false;
}

// Block j of the content is XORed from WAVE index j * 4096, which is 0 modulo the window.
bool ChunkBuffer::WriteScrambled(platform::AtomicFileWriter& file)
{
    const LeadBlock lead = MakeLeadBlock();
    if (!file.Write(std::string_view(reinterpret_cast<const char*>(lead.data()), lead.size())))
        return false;
    std::vector<std::uint8_t> piece(kBlocksPerWrite * kBlockSize);
    for (std::size_t first = 0; first < blocks_.size(); first += kBlocksPerWrite) {
        const std::size_t start = first * kBlockSize;
        const std::size_t used = std::min(piece.size(), size_ - start);
        for (std::size_t at = 0; at < used; at += kBlockSize)
            std::copy_n(blocks_[first + at / kBlockSize]->data(), std::min(kBlockSize, used - at), piece.data() + at);
        XorWithLeadWindow(lead, piece.data(), used, start);
        if (!file.Write(std::string_view(reinterpret_cast<const char*>(piece.data()), used)))
            return false;
    }
    return true;
}

} // namespace drovelsrc
