#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace drovelsrc {

// The resampler's output file is a lead block of random bytes (1 to 255) followed by the WAVE,
// whose byte i is XORed with lead[lead[0] + i % 1024]. The file carries all it takes to undo it.
constexpr std::size_t kLeadBlockSize = 4096;
constexpr std::size_t kLeadWindowSize = 1024;

using LeadBlock = std::array<std::uint8_t, kLeadBlockSize>;

// Fresh random lead bytes, each from 1 to 255.
LeadBlock MakeLeadBlock();

// XORs bytes[0..count) in place, bytes[0] being WAVE byte number firstIndex.
void XorWithLeadWindow(const LeadBlock& lead, std::uint8_t* bytes, std::size_t count, std::size_t firstIndex);

// The WAVE held in a scrambled output file; none when the file is shorter than its lead block.
std::optional<std::string> UnscrambleResamplerOutput(std::string_view file);

} // namespace drovelsrc
