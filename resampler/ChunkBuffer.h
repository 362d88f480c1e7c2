#pragma once

#include "platform/AtomicFile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace drovelsrc {

// A file assembled in memory in 4096-byte blocks, written at a position that may go back to
// fill in a field, and saved scrambled behind a random lead block.
class ChunkBuffer {
public:
    static constexpr std::size_t kBlockSize = 4096;

    void Clear();
    void Seek(std::size_t position) { position_ = position; }
    // Writes at the current position and moves it on; the buffer grows as needed.
    void Append(const std::uint8_t* bytes, std::size_t count);

    std::size_t Size() const { return size_; }

    // Creates or replaces the file; on failure ErrorText() says why and no file is left behind.
    bool SaveToFile(const std::string& path);
    const std::string& ErrorText() const { return errorText_; }
    // The error text of a save that failed with the given errno.
    static std::string SaveErrorText(int error);

private:
    using Block = std::array<std::uint8_t, kBlockSize>;

    bool WriteScrambled(platform::AtomicFileWriter& file);

    std::vector<std::unique_ptr<Block>> blocks_;
    std::size_t position_ = 0;
    std::size_t size_ = 0;
    std::string errorText_;
};

} // namespace drovelsrc
