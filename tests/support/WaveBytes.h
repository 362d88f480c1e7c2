#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// WAVE files as bytes, built from a list of chunks, and the reading of a plain 44-byte-header
// 16-bit WAVE. Every test that needs WAVE bytes builds them here.
namespace twtest {

// Appends the low `bytes` bytes of the value, little-endian.
void PutLE(std::string& out, std::uint32_t value, int bytes);

// A chunk: id, size, body and the pad byte of an odd size.
std::string Chunk(const std::string& id, const std::string& body);
// A chunk whose size field says `size` whatever the body holds (no pad is added).
std::string ChunkWithSize(const std::string& id, std::int32_t size, const std::string& body);

// A 16-byte fmt chunk with the byte rate and block align of whole samples of `bits`.
std::string FmtChunk(std::uint32_t rate, int channels, int bits, int tag = 1);
// A 40-byte extensible fmt chunk: containers of `bits`, `validBits` valid, and the sub-format
// whose GUID begins with `subFormatTag` (1 integer, 3 float).
std::string ExtensibleFmtChunk(std::uint32_t rate, int channels, int bits, int validBits, int subFormatTag = 1);

// Sample bytes, little-endian.
std::string Samples16(const std::vector<std::int16_t>& samples);
std::string Floats32(const std::vector<float>& samples);
std::string Floats64(const std::vector<double>& samples);

// A cue point (id, sample offset) in "data"; the "cue " chunk of the points.
struct CuePoint {
    std::uint32_t id = 0;
    std::uint32_t sampleOffset = 0;
};
std::string CueChunk(const std::vector<CuePoint>& points);
// A LIST "adtl" chunk holding one "labl" per (cue id, text).
std::string LabelList(const std::vector<std::pair<std::uint32_t, std::string>>& labels);

// A RIFF WAVE file holding the chunks, in order, after the form type.
std::string RiffWave(const std::vector<std::string>& chunks);
std::string MonoWave16(std::uint32_t rate, const std::vector<std::int16_t>& samples);

// A 16-bit WAVE with the plain 44-byte header: its fields and samples.
struct Pcm16Wave {
    std::uint32_t riffSize = 0;
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint32_t byteRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bits = 0;
    std::uint32_t dataSize = 0;
    std::vector<std::int16_t> samples;
};

// None unless the bytes are "RIFF"/"WAVE"/"fmt " of 16 bytes/"data" in that order and the
// data size matches the bytes that follow.
std::optional<Pcm16Wave> ParsePcm16Wave(const std::string& bytes);

} // namespace twtest
