#pragma once

#include <cstdint>
#include <string>

// MPEG audio frames as bytes: a four-byte header and a payload of zeros.
namespace twtest {

struct Mp3Header {
    int version = 3;       // 0 MPEG 2.5, 2 MPEG-2, 3 MPEG-1
    int layer = 1;         // 1 Layer III, 2 Layer II, 3 Layer I
    int bitRateIndex = 9;  // 128 kbit/s for MPEG-1 Layer III
    int rateIndex = 0;     // 44100 Hz for MPEG-1
    bool padding = false;
    int channelMode = 1;   // 0 stereo, 1 joint stereo, 2 dual channel, 3 single channel
};

std::string Mp3HeaderBytes(const Mp3Header& header);
// count frames of `frameBytes` bytes each: the header followed by zeros.
std::string Mp3Frames(const Mp3Header& header, int frameBytes, int count);
// An ID3v2 tag header with the given syncsafe size bytes, followed by that many zeros.
std::string Id3v2Tag(std::uint32_t size);

} // namespace twtest
