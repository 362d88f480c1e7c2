#pragma once

#include "audio/WaveFileFormat.h"
#include "tests/support/TempDir.h"

#include <cstdint>
#include <string>
#include <vector>

namespace audiotest {

// The whole content of a large file as 16-bit samples; none when it is closed.
inline std::vector<std::int16_t> Samples16Of(TLargeFile& data)
{
    if (!data.IsOpen())
        return {};
    std::vector<std::int16_t> samples(static_cast<std::size_t>(data.GetSize() / 2));
    data.SetPosition(0);
    data.Read(samples.data(), static_cast<std::int32_t>(samples.size() * 2));
    return samples;
}

inline std::string BytesOf(TLargeFile& data)
{
    std::string bytes(static_cast<std::size_t>(data.GetSize()), '\0');
    data.SetPosition(0);
    data.Read(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    return bytes;
}

// A wave of the given 16-bit mono samples and rate, as if loaded from `path`.
inline void FillWave(TWaveFileFormat& wave, const std::vector<std::int16_t>& samples, std::uint32_t rate,
                     const std::string& path = {})
{
    wave.PcmS16Data.Open();
    wave.PcmS16Data.SetLength(0);
    wave.PcmS16Data.Write(samples.data(), static_cast<std::int32_t>(samples.size() * 2));
    wave.Format.SetSampleRate(rate);
    wave.FileName = path;
}

} // namespace audiotest
