/*
 * Builds WAVE test files from chunks, using little-endian field writers, fmt, data, cue and label
 * chunks, and a RIFF wrapper that sizes them. It also reads back only the plain 44-byte 16-bit
 * layout. Chunk adds the pad byte of an odd body, while ChunkWithSize writes whatever size it is
 * given, for malformed files.
 */
#include "tests/support/WaveBytes.h"

#include <cstring>

namespace twtest {
namespace {

// Reads four bytes at `at` as little-endian without a bounds check, so callers make sure they
// exist; the bytes 10 00 00 00 give 16.
std::uint32_t U32(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

std::uint16_t U16(const std::string& bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                      (static_cast<std::uint8_t>(bytes[at + 1]) << 8));
}

// Copies the values' in-memory representation, so the bytes are little-endian only on a
// little-endian host.
template <typename Value>
std::string RawBytes(const std::vector<Value>& values)
{
    std::string out(values.size() * sizeof(Value), '\0');
    std::memcpy(out.data(), values.data(), out.size());
    return out;
}

// The 16-byte fmt body, where block align is channels * bits / 8: 2 channels of 16 bits give 4,
// and at 44100 Hz the byte rate is 176400.
std::string FmtBody(std::uint32_t rate, int channels, int bits, int tag)
{
    const auto align = static_cast<std::uint32_t>(channels * bits / 8);
    std::string body;
    PutLE(body, static_cast<std::uint32_t>(tag), 2);
    PutLE(body, static_cast<std::uint32_t>(channels), 2);
    PutLE(body, rate, 4);
    PutLE(body, rate * align, 4);
    PutLE(body, align, 2);
    PutLE(body, static_cast<std::uint32_t>(bits), 2);
    return body;
}

} // namespace

void PutLE(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

std::string ChunkWithSize(const std::string& id, std::int32_t size, const std::string& body)
{
    std::string out = id;
    PutLE(out, static_cast<std::uint32_t>(size), 4);
    return out + body;
}

std::string Chunk(const std::string& id, const std::string& body)
{
    // The size field keeps the odd body length; only the chunk grows by the pad byte.
    std::string out = ChunkWithSize(id, static_cast<std::int32_t>(body.size()), body);
    if (body.size() % 2 != 0)
        out.push_back('\0');
    return out;
}

std::string FmtChunk(std::uint32_t rate, int channels, int bits, int tag)
{
    return Chunk("fmt ", FmtBody(rate, channels, bits, tag));
}

std::string ExtensibleFmtChunk(std::uint32_t rate, int channels, int bits, int validBits, int subFormatTag)
{
    // The 16 common bytes come first, then the extra size 22, the valid bits, a 4-byte channel
    // mask, and a 16-byte sub-format made of the tag and 14 fixed bytes, 40 bytes in all.
    std::string body = FmtBody(rate, channels, bits, 0xFFFE);
    PutLE(body, 22, 2);
    PutLE(body, static_cast<std::uint32_t>(validBits), 2);
    PutLE(body, channels == 1 ? 4 : 3, 4);
    PutLE(body, static_cast<std::uint32_t>(subFormatTag), 2);
    body += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    return Chunk("fmt ", body);
}

std::string Samples16(const std::vector<std::int16_t>& samples)
{
    std::string out;
    for (const std::int16_t s : samples)
        PutLE(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

std::string Floats32(const std::vector<float>& samples) { return RawBytes(samples); }
std::string Floats64(const std::vector<double>& samples) { return RawBytes(samples); }

std::string CueChunk(const std::vector<CuePoint>& points)
{
    std::string body;
    PutLE(body, static_cast<std::uint32_t>(points.size()), 4);
    // After a 4-byte count, each point takes 24 bytes: its id, a zero, the chunk id "data", two
    // zeros and the sample offset.
    for (const CuePoint& point : points) {
        PutLE(body, point.id, 4);
        PutLE(body, 0, 4);
        body += "data";
        PutLE(body, 0, 4);
        PutLE(body, 0, 4);
        PutLE(body, point.sampleOffset, 4);
    }
    return Chunk("cue ", body);
}

std::string LabelList(const std::vector<std::pair<std::uint32_t, std::string>>& labels)
{
    std::string body = "adtl";
    for (const auto& [id, text] : labels) {
        std::string label;
        PutLE(label, id, 4);
        // The body is the id, the text and a terminating NUL; with text "ab" that is 7 bytes, so
        // Chunk adds a pad and the labl chunk takes 16.
        body += Chunk("labl", label + text + '\0');
    }
    return Chunk("LIST", body);
}

std::string RiffWave(const std::vector<std::string>& chunks)
{
    std::string body = "WAVE";
    for (const std::string& chunk : chunks)
        body += chunk;
    // The RIFF size counts the form type and the chunks, but not its own 8-byte id and size.
    return ChunkWithSize("RIFF", static_cast<std::int32_t>(body.size()), body);
}

std::string MonoWave16(std::uint32_t rate, const std::vector<std::int16_t>& samples)
{
    // Gives exactly the 44-byte header plus the samples, the layout ParsePcm16Wave reads.
    return RiffWave({FmtChunk(rate, 1, 16), Chunk("data", Samples16(samples))});
}

std::optional<Pcm16Wave> ParsePcm16Wave(const std::string& bytes)
{
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0 ||
        U32(bytes, 16) != 16 || bytes.compare(36, 4, "data") != 0)
        return std::nullopt;
    Pcm16Wave wave;
    wave.riffSize = U32(bytes, 4);
    wave.formatTag = U16(bytes, 20);
    wave.channels = U16(bytes, 22);
    wave.rate = U32(bytes, 24);
    wave.byteRate = U32(bytes, 28);
    wave.blockAlign = U16(bytes, 32);
    wave.bits = U16(bytes, 34);
    wave.dataSize = U32(bytes, 40);
    // The data size must equal the rest of the file, so any chunk or pad after the samples makes
    // the parse fail; riffSize, formatTag and bits are read but not checked.
    if (wave.dataSize != bytes.size() - 44)
        return std::nullopt;
    for (std::size_t at = 44; at + 1 < bytes.size(); at += 2)
        wave.samples.push_back(static_cast<std::int16_t>(U16(bytes, at)));
    return wave;
}

} // namespace twtest
