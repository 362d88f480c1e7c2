/*
 * Opens a WAVE only after its 44-byte header passes every consistency check, then decodes 16-bit
 * little-endian samples to float, one block at a time, for FloatSourceReader. A file that fails
 * any check yields no reader instead of an error status.
 */
#include "resampler/PcmWaveSourceReader.h"

#include <array>
#include <cstring>
#include <limits>
#include <sys/stat.h>

namespace drovelsrc {
namespace {

constexpr std::size_t kHeaderSize = 44;
// The most channels libsndfile opens; a file with more is left to it to refuse.
constexpr std::uint32_t kMaxChannels = 1024;

// Reads little-endian: the bytes 0x44 0xAC with size 2 give 0xAC44, which is 44100.
std::uint32_t Le(const std::uint8_t* bytes, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

struct PlainFormat {
    std::uint32_t channels = 0;
    std::uint32_t rate = 0;
    std::int64_t frames = 0;
};

// The format of a header whose every field agrees with the others and with the file's size.
std::optional<PlainFormat> ReadPlainHeader(const std::array<std::uint8_t, kHeaderSize>& h, std::uint64_t fileSize)
{
    const auto tag = [&](std::size_t at, const char* text) { return std::memcmp(h.data() + at, text, 4) == 0; };
    if (!tag(0, "RIFF") || !tag(8, "WAVE") || !tag(12, "fmt ") || !tag(36, "data"))
        return std::nullopt;
    const std::uint32_t channels = Le(&h[22], 2);
    const std::uint32_t rate = Le(&h[24], 4);
    const std::uint32_t blockAlign = Le(&h[32], 2);
    const std::uint64_t dataSize = Le(&h[40], 4);
    // For stereo at 44100 Hz, blockAlign must be 4 and the byte rate 176400. A data size of 400
    // then gives 100 frames and requires a file of exactly 444 bytes, with 436 in the RIFF size
    // field.
    const bool plain = Le(&h[4], 4) + 8ull == fileSize && Le(&h[16], 4) == 16 && Le(&h[20], 2) == 1
        && channels >= 1 && channels <= kMaxChannels && rate >= 1
        && rate <= static_cast<std::uint32_t>(std::numeric_limits<int>::max()) && blockAlign == 2 * channels
        && Le(&h[28], 4) == static_cast<std::uint64_t>(rate) * blockAlign && Le(&h[34], 2) == 16
        && dataSize > 0 && dataSize % blockAlign == 0 && kHeaderSize + dataSize == fileSize;
    if (!plain)
        return std::nullopt;
    return PlainFormat{channels, rate, static_cast<std::int64_t>(dataSize / blockAlign)};
}

} // namespace

std::unique_ptr<SourceReader> PcmWaveSourceReader::Open(const std::string& path)
{
    File file(std::fopen(path.c_str(), "rb"));
    struct stat info {};
    std::array<std::uint8_t, kHeaderSize> header{};
    // Only a regular file is accepted, and a file shorter than the header is refused.
    if (!file || ::fstat(::fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode)
        || std::fread(header.data(), 1, header.size(), file.get()) != header.size())
        return nullptr;
    const auto format = ReadPlainHeader(header, static_cast<std::uint64_t>(info.st_size));
    if (!format)
        return nullptr;
    // The constructor is private, so the reader is made with new instead of make_unique.
    return std::unique_ptr<SourceReader>(
        new PcmWaveSourceReader(std::move(file), format->channels, format->rate, format->frames));
}

PcmWaveSourceReader::PcmWaveSourceReader(File file, std::uint32_t channels, std::uint32_t rate, std::int64_t frames)
    : FloatSourceReader(channels, rate, frames), file_(std::move(file)), channels_(channels)
{
}

std::optional<std::int64_t> PcmWaveSourceReader::ReadFrames(float* out, std::int64_t count)
{
    const std::size_t frameBytes = 2 * std::size_t{channels_};
    bytes_.resize(static_cast<std::size_t>(count) * frameBytes);
    const std::size_t got = std::fread(bytes_.data(), 1, bytes_.size(), file_.get());
    // A stream error discards any bytes read in the same call.
    if (std::ferror(file_.get()))
        return std::nullopt;
    // Only whole frames are converted; the bytes of a trailing partial frame are left unused.
    const std::size_t samples = got / frameBytes * channels_;
    constexpr float kScale = 1.0f / 32768.0f;
    for (std::size_t i = 0; i < samples; ++i) {
        // The bytes 0x00 0x80 give -32768 and so -1.0; the bytes 0xFF 0x7F give 32767 and so about
        // 0.99997.
        const auto value = static_cast<std::int16_t>(bytes_[2 * i] | (bytes_[2 * i + 1] << 8));
        out[i] = static_cast<float>(value) * kScale;
    }
    return static_cast<std::int64_t>(got / frameBytes);
}

} // namespace drovelsrc
