/*
 * Writes a 16-bit mono WAVE in three steps: Begin opens the writer and reserves 44 zero bytes for
 * the header, AddChunk appends sample bytes and counts them, and SaveWave fills in the header and
 * saves. Discard drops an unsaved file.
 */
#include "resampler/WaveBuilder.h"

#include <limits>

namespace drovelsrc {
namespace {

constexpr std::size_t kHeaderSize = 44;
constexpr std::uint32_t kFmtSize = 16;
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kChannels = 1;
constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint16_t kBlockAlign = kChannels * kBitsPerSample / 8;
// The RIFF size (data size + 36) is a 32-bit field.
constexpr std::size_t kMaxDataSize = std::numeric_limits<std::uint32_t>::max() - 36;

} // namespace

void WaveBuilder::Begin(const std::string& path)
{
    file_.Open(path);
    dataSize_ = 0;
    const std::uint8_t header[kHeaderSize] = {};
    file_.Append(header, kHeaderSize);
}

bool WaveBuilder::AddChunk(const std::uint8_t* bytes, std::size_t count)
{
    // The check subtracts from the room left instead of adding to dataSize_, which never exceeds
    // kMaxDataSize, so the header's 32-bit sizes stay exact.
    if (2 * count > kMaxDataSize - dataSize_)
        return false;
    file_.Append(bytes, 2 * count);
    dataSize_ += 2 * count;
    return true;
}

void WaveBuilder::AppendUInt16(std::uint16_t value)
{
    // Little-endian, low byte first: 0x1234 becomes 0x34, 0x12.
    header_.push_back(static_cast<char>(value & 0xFF));
    header_.push_back(static_cast<char>(value >> 8));
}

void WaveBuilder::AppendUInt32(std::uint32_t value)
{
    AppendUInt16(static_cast<std::uint16_t>(value));
    AppendUInt16(static_cast<std::uint16_t>(value >> 16));
}

void WaveBuilder::AppendTag(const char (&tag)[5])
{
    header_.append(tag, 4);
}

bool WaveBuilder::SaveWave(std::uint32_t rate)
{
    errorText_.clear();
    // This cast is exact, since AddChunk caps dataSize_ at kMaxDataSize.
    const auto dataSize = static_cast<std::uint32_t>(dataSize_);
    header_.clear();
    AppendTag("RIFF");
    AppendUInt32(dataSize + 36);
    AppendTag("WAVE");
    AppendTag("fmt ");
    AppendUInt32(kFmtSize);
    AppendUInt16(kFormatPcm);
    AppendUInt16(kChannels);
    AppendUInt32(rate);
    // The byte rate: at 16000 Hz with 2-byte blocks this is 32000.
    AppendUInt32(rate * kBlockAlign);
    AppendUInt16(kBlockAlign);
    AppendUInt16(kBitsPerSample);
    AppendTag("data");
    AppendUInt32(dataSize);
    // The 44 header bytes replace the zeros that Begin reserved at offset 0.
    file_.Overwrite(0, reinterpret_cast<const std::uint8_t*>(header_.data()), header_.size());
    if (file_.Save())
        return true;
    errorText_ = file_.ErrorText();
    return false;
}

} // namespace drovelsrc
