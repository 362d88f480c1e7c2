#include "resampler/WaveBuilder.h"

#include <limits>

namespace drovelsrc {
namespace {

constexpr std::size_t kHeaderSize = 44;
constexpr std::size_t kRiffSizeOffset = 4;
constexpr std::size_t kDataSizeOffset = 40;
constexpr std::uint32_t kFmtSize = 16;
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kChannels = 1;
constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint16_t kBlockAlign = kChannels * kBitsPerSample / 8;
// The RIFF size (data size + 36) is a 32-bit field.
constexpr std::size_t kMaxDataSize = std::numeric_limits<std::uint32_t>::max() - 36;

} // namespace

void WaveBuilder::Reset()
{
    buffer_.Clear();
    const std::uint8_t header[kHeaderSize] = {};
    buffer_.Append(header, kHeaderSize);
}

bool WaveBuilder::AddChunk(const std::uint8_t* bytes, std::size_t count)
{
    if (2 * count > kMaxDataSize - (buffer_.Size() - kHeaderSize))
        return false;
    buffer_.Append(bytes, 2 * count);
    return true;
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

void WaveBuilder::AppendTag(const char (&tag)[5])
{
    buffer_.Append(reinterpret_cast<const std::uint8_t*>(tag), 4);
}

bool WaveBuilder::SaveWave(const std::string& path, std::uint32_t rate)
{
    errorText_.clear();
    const auto dataSize = static_cast<std::uint32_t>(buffer_.Size() - kHeaderSize);
    buffer_.Seek(0);
    AppendTag("RIFF");
    AppendUInt32(dataSize + 36);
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
    AppendUInt32(dataSize);
    if (buffer_.SaveToFile(path))
        return true;
    errorText_ = buffer_.ErrorText();
    return false;
}

} // namespace drovelsrc
