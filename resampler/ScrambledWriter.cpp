#include "resampler/ScrambledWriter.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace drovelsrc {
namespace {

constexpr const char* kSaveError = "SaveToFile() ";
constexpr std::size_t kMaxSystemMessage = 255;
// Blocks scrambled and written together.
constexpr std::size_t kBlocksPerWrite = 16;
constexpr std::size_t kPieceSize = kBlocksPerWrite * ScrambledWriter::kBlockSize;

std::string_view Chars(const std::uint8_t* bytes, std::size_t count)
{
    return {reinterpret_cast<const char*>(bytes), count};
}

} // namespace

std::string ScrambledWriter::SaveErrorText(int error)
{
    return kSaveError + std::string(std::strerror(error)).substr(0, kMaxSystemMessage);
}

// Written beside the target and renamed into place when whole (a device or pipe gets the whole
// file at the end), so neither a failed nor a stopped save leaves a partial file that looks whole.
void ScrambledWriter::Open(const std::string& path)
{
    errorText_.clear();
    file_.emplace(path, platform::AtomicFileWriter::Rewrite::Yes);
    lead_ = MakeLeadBlock();
    file_->Write(Chars(lead_.data(), lead_.size()));
    piece_.clear();
    piece_.reserve(kPieceSize);
    written_ = 0;
}

void ScrambledWriter::Append(const std::uint8_t* bytes, std::size_t count)
{
    while (count > 0) {
        const std::size_t part = std::min(count, kPieceSize - piece_.size());
        piece_.insert(piece_.end(), bytes, bytes + part);
        bytes += part;
        count -= part;
        if (piece_.size() == kPieceSize)
            Flush();
    }
}

// Content byte j is XORed from WAVE index j, so a piece is scrambled from where it starts.
void ScrambledWriter::Flush()
{
    XorWithLeadWindow(lead_, piece_.data(), piece_.size(), written_);
    file_->Write(Chars(piece_.data(), piece_.size()));
    written_ += piece_.size();
    piece_.clear();
}

void ScrambledWriter::Overwrite(std::size_t position, const std::uint8_t* bytes, std::size_t count)
{
    Flush();
    std::vector<std::uint8_t> scrambled(bytes, bytes + count);
    XorWithLeadWindow(lead_, scrambled.data(), count, position);
    file_->WriteAt(kLeadBlockSize + position, Chars(scrambled.data(), count));
}

bool ScrambledWriter::Save()
{
    Flush();
    const bool saved = file_->Commit();
    if (!saved)
        errorText_ = SaveErrorText(file_->ErrorNumber());
    file_.reset();
    return saved;
}

} // namespace drovelsrc
