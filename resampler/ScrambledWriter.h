#pragma once

#include "platform/AtomicFile.h"
#include "resampler/Scramble.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace drovelsrc {

// A file written scrambled behind a random lead block as its content comes, in pieces of
// several blocks, with bytes already written that can be filled in at the end. Nothing
// stands at the path until Save.
class ScrambledWriter {
public:
    static constexpr std::size_t kBlockSize = 4096;

    // Starts the file; a failure to create it shows at Save.
    void Open(const std::string& path);
    // Appends to the content.
    void Append(const std::uint8_t* bytes, std::size_t count);
    // Overwrites content bytes appended before, from the position on.
    void Overwrite(std::size_t position, const std::uint8_t* bytes, std::size_t count);
    // Creates or replaces the file; on failure ErrorText() says why and no file is left behind.
    bool Save();
    // Drops a file not saved.
    void Discard() { file_.reset(); }
    const std::string& ErrorText() const { return errorText_; }
    // The error text of a save that failed with the given errno.
    static std::string SaveErrorText(int error);

private:
    void Flush();

    std::optional<platform::AtomicFileWriter> file_;
    LeadBlock lead_{};
    std::vector<std::uint8_t> piece_;
    // Content bytes before the piece, already written.
    std::size_t written_ = 0;
    std::string errorText_;
};

} // namespace drovelsrc
