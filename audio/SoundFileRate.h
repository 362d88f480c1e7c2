#pragma once

#include <cstdint>
#include <string>

// The sample rate that the header of a sound file (WAVE or MP3) gives; 0 when it cannot be read.
std::int32_t SoundFileRate(const std::string& path);
