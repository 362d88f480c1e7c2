#pragma once

#include "tools/mfrecode/DecodedSound.h"

#include <filesystem>
#include <optional>
#include <string>

namespace mfrecode {

// Decodes a whole MP3 file to 16-bit samples with libmpg123, at the file's own rate and with
// its own channels. A file whose rate or channels change on the way is refused.
class Mp3Decoder {
public:
    // None on failure; ErrorText() then says why.
    std::optional<DecodedSound> Decode(const std::filesystem::path& path);

    const std::string& ErrorText() const { return error_; }

private:
    std::optional<DecodedSound> Fail(std::string text);

    std::string error_;
};

} // namespace mfrecode
