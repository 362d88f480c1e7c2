#include "resampler/Scramble.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace drovelsrc {

LeadBlock MakeLeadBlock()
{
    std::random_device device;
    std::mt19937 generator(device());
    std::uniform_int_distribution<int> byte(1, 255);
    LeadBlock lead{};
    for (auto& value : lead)
        value = static_cast<std::uint8_t>(byte(generator));
    return lead;
}

void XorWithLeadWindow(const LeadBlock& lead, std::uint8_t* bytes, std::size_t count, std::size_t firstIndex)
{
    const std::uint8_t* window = lead.data() + lead[0];
    // In runs that end with the window, so the inner loop has no division.
    for (std::size_t offset = firstIndex % kLeadWindowSize; count > 0; offset = 0) {
        const std::size_t run = std::min(count, kLeadWindowSize - offset);
        std::size_t i = 0;
        // Groups of a fixed size become vector instructions.
        for (constexpr std::size_t kGroup = 32; i + kGroup <= run; i += kGroup) {
            // Loaded first: the lead could overlap the bytes as far as the compiler knows.
            std::uint8_t key[kGroup];
            std::memcpy(key, window + offset + i, kGroup);
            for (std::size_t j = 0; j < kGroup; ++j)
                bytes[i + j] ^= key[j];
        }
        for (; i < run; ++i)
            bytes[i] ^= window[offset + i];
        bytes += run;
        count -= run;
    }
}

std::optional<std::string> UnscrambleResamplerOutput(std::string_view file)
{
    if (file.size() < kLeadBlockSize)
        return std::nullopt;
    LeadBlock lead;
    std::copy_n(file.begin(), kLeadBlockSize, lead.begin());
    std::string wave(file.substr(kLeadBlockSize));
    XorWithLeadWindow(lead, reinterpret_cast<std::uint8_t*>(wave.data()), wave.size(), 0);
    return wave;
}

} // namespace drovelsrc
