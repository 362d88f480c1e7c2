/*
 * Opens the file with libsndfile only to read the header's sample rate; returns 0 when it cannot
 * be opened.
 */
#include "audio/SoundFileRate.h"

#include <sndfile.h>

std::int32_t SoundFileRate(const std::string& path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr)
        return 0;
    sf_close(file);
    return info.samplerate;
}
