#include "resampler/WaveBuilder.h"

namespace drovelsrc {
namespace {

constexpr std::size_t kRiffSizeOffset = 4;
constexpr std::size_t kDataSizeOffset = 40;
constexpr std::uint32_t kFmtSize = 16;
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kChannels = 1;
constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint16_t kBlockAlign = kChannels * kBitsPerSample / 8;

} // namespace

void WaveBuilder::AddChunk(const std::uint8_t* bytes, std::size_t count)
{
    std::vector<std::int16_t> chunk(count);
    for (std::size_t i = 0; i < count; ++i)
        chunk[i] = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    chunks_.push_back(std::move(chunk));
}

void WaveBuilder::AppendUInt16(std::uint16_t value)
{
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
    buffer_.Append(bytes, sizeof bytes);
}

void WaveBuilder::AppendUInt32(std::uint32_t value)
{
    AppendUInt16(static_cast<std::uint16_t>(value));
    AppendUInt16(static_cast<std::uint16_t>(value >> 16));
}

void WaveBuilder::AppendSamples(const std::vector<std::int16_t>& samples)
{
    std::vector<std::uint8_t> bytes(2 * samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto value = static_cast<std::uint16_t>(samples[i]);
        bytes[2 * i] = static_cast<std::uint8_t>(value);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    buffer_.Append(bytes.data(), bytes.size());
}

void WaveBuilder::AppendTag(const char (&tag)[5])
{
    buffer_.Append(reinterpret_cast<const std::uint8_t*>(tag), 4);
}

bool WaveBuilder::SaveWave(const std::string& path, std::uint32_t rate)
{
    errorText_.clear();
    buffer_.Clear();
    AppendTag("RIFF");
    AppendUInt32(0);
    AppendTag("WAVE");
    AppendTag("fmt ");
    AppendUInt32(kFmtSize);
    AppendUInt16(kFormatPcm);
    AppendUInt16(kChannels);
    AppendUInt32(rate);
    AppendUInt32(rate * kBlockAlign);
    AppendUInt16(kBlockAlign);
    AppendUInt16(kBitsPerSample);
    AppendTag("data");
    AppendUInt32(0);
    for (const auto& chunk : chunks_)
        AppendSamples(chunk);
    const auto dataSize = static_cast<std::uint32_t>(buffer_.Size() - kDataSizeOffset - 4);
    buffer_.Seek(kDataSizeOffset);
    AppendUInt32(dataSize);
    buffer_.Seek(kRiffSizeOffset);
    AppendUInt32(dataSize + 36);
    if (buffer_.SaveToFile(path))
        return true;
    errorText_ = buffer_.ErrorText();
    return false;
}

} // namespace drovelsrc
