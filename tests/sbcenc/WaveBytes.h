/*
 * Builds RIFF WAVE files as byte strings. Little-endian fields make up the chunk headers and a PCM
 * format body. Chunks are framed with id, size and a pad byte, and the RIFF wrapper counts the
 * form type plus the chunks. MonoWave16 chains these into a one-channel 16-bit file.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sbctest {

// Low byte first; for example, 16000 in 4 bytes is 80 3E 00 00.
inline void PutLE(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

inline std::string Chunk(const std::string& id, const std::string& body)
{
    std::string out = id;
    PutLE(out, static_cast<std::uint32_t>(body.size()), 4);
    out += body;
    // The pad byte keeps chunks at even offsets and is not counted in the size field.
    if (body.size() % 2 != 0)
        out.push_back('\0');
    return out;
}

inline std::string FmtChunk(std::uint32_t rate, int channels, int bits, int tag = 1)
{
    std::string body;
    PutLE(body, static_cast<std::uint32_t>(tag), 2);
    PutLE(body, static_cast<std::uint32_t>(channels), 2);
    PutLE(body, rate, 4);
    // Byte rate is rate × block align: 16000 Hz mono 16-bit gives 32000.
    PutLE(body, rate * static_cast<std::uint32_t>(channels * bits / 8), 4);
    PutLE(body, static_cast<std::uint32_t>(channels * bits / 8), 2);
    PutLE(body, static_cast<std::uint32_t>(bits), 2);
    return Chunk("fmt ", body);
}

inline std::string Samples16(const std::vector<std::int16_t>& samples)
{
    std::string out;
    for (const std::int16_t s : samples)
        PutLE(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

// A RIFF WAVE file holding the given chunks after the form type.
inline std::string RiffWave(const std::string& chunks)
{
    std::string out = "RIFF";
    PutLE(out, static_cast<std::uint32_t>(4 + chunks.size()), 4);
    return out + "WAVE" + chunks;
}

inline std::string MonoWave16(std::uint32_t rate, const std::vector<std::int16_t>& samples)
{
    return RiffWave(FmtChunk(rate, 1, 16) + Chunk("data", Samples16(samples)));
}

} // namespace sbctest
