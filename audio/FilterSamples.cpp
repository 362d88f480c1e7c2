/*
 * Moves a sample file's whole contents into and out of a vector of 16-bit samples, always from
 * position 0.
 */
#include "audio/detail/FilterSamples.h"

namespace filtersamples {

std::vector<std::int16_t> Read(TLargeFile& data)
{
    // A closed file gives no samples.
    if (!data.IsOpen())
        return {};
    // A trailing odd byte is dropped: 5 bytes give 2 samples.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(data.GetSize() / 2));
    data.SetPosition(0);
    data.Read(samples.data(), static_cast<std::int32_t>(samples.size() * 2));
    return samples;
}

void Overwrite(TLargeFile& data, const std::vector<std::int16_t>& samples)
{
    // An empty vector writes nothing and leaves the file as it is.
    if (samples.empty())
        return;
    data.SetPosition(0);
    data.Write(samples.data(), static_cast<std::int32_t>(samples.size() * 2));
}

} // namespace filtersamples
