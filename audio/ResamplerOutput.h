#pragma once

#include <optional>
#include <string>
#include <string_view>

// The resampler program's output file: a 4096-byte lead block, then the WAVE bytes each XORed
// with the lead block read from offset lead[0] on, 1024 bytes repeating. None when the file is
// shorter than its lead block.
inline constexpr std::size_t ResamplerLeadBlockSize = 4096;
std::optional<std::string> UnscrambleResamplerBytes(std::string_view file);
