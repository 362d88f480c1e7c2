#pragma once

#include "core/Largefile.h"

#include <cstdint>
#include <vector>

// The filters' access to a wave's 16-bit samples.
namespace filtersamples {

// All whole samples of the data, from its start; none when it is closed.
std::vector<std::int16_t> Read(TLargeFile& data);
// Writes the samples over the data from its start; the length does not change.
// No samples write nothing.
void Overwrite(TLargeFile& data, const std::vector<std::int16_t>& samples);

} // namespace filtersamples
