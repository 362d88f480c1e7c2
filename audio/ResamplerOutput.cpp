/*
 * Strips the lead block and XORs the remaining bytes with a repeating 1024-byte window taken from
 * inside that block.
 */
#include "audio/ResamplerOutput.h"

namespace {

constexpr std::size_t kWindowSize = 1024;

} // namespace

std::optional<std::string> UnscrambleResamplerBytes(std::string_view file)
{
    if (file.size() < ResamplerLeadBlockSize)
        return std::nullopt;
    // The start is the first byte read as unsigned, at most 255. Since 255 + 1024 fits in 4096,
    // the window is always a full 1024 bytes.
    const std::string_view window = file.substr(static_cast<unsigned char>(file[0]), kWindowSize);
    std::string out(file.substr(ResamplerLeadBlockSize));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(out[i] ^ window[i % kWindowSize]);
    return out;
}
