/*
 * Trims the silence from 16-bit data. It reads every sample, finds the first and the last non-zero
 * one, moves that span to the front when it starts later, and cuts the length to it. All-zero data
 * keeps both offsets at -1 and is left as it is.
 */
#include "audio/Filter_TrimMute.h"

#include "audio/detail/FilterSamples.h"

#include <algorithm>

std::int32_t TFilter_TrimMute::Apply(TLargeFile& data)
{
    Result = 0;
    data.Open();
    const std::vector<std::int16_t> samples = filtersamples::Read(data);
    const auto nonZero = [](std::int16_t s) { return s != 0; };
    const auto first = std::find_if(samples.begin(), samples.end(), nonZero);
    FirstOffset = LastOffset = -1;
    if (first == samples.end())
        return Result;
    // base() - 1 turns the reverse match into a forward iterator at the last non-zero sample. For
    // samples {0,5,0,7,0} the span is index 1 to 3, the offsets are 2 and 6, and the new length is
    // 6 bytes.
    const auto last = std::find_if(samples.rbegin(), samples.rend(), nonZero).base() - 1;
    FirstOffset = (first - samples.begin()) * 2;
    LastOffset = (last - samples.begin()) * 2;
    if (FirstOffset > 0)
        filtersamples::Overwrite(data, std::vector<std::int16_t>(first, last + 1));
    data.SetLength(LastOffset - FirstOffset + 2);
    return Result;
}
