/*
 * Writes and closes report themselves through the poster at once; each buffer is kept with its
 * samples.
 */
#include "audio/NullWaveOut.h"

bool TNullWaveOut::Open(IWaveOutPoster& poster, int sampleRate, int /*bufferBytes*/)
{
    if (refuseOpen_)
        return false;
    poster_ = &poster;
    sampleRate_ = sampleRate;
    poster_->Post({TWaveOutMessage::MM_WOM_OPEN});
    return true;
}

void TNullWaveOut::Write(int buffer, std::span<const std::int16_t> samples)
{
    // Writes before an open or after a close are dropped and not reported.
    if (!poster_)
        return;
    written_.push_back({buffer, {samples.begin(), samples.end()}});
    poster_->Post({TWaveOutMessage::MM_WOM_DONE, buffer});
}

void TNullWaveOut::Close()
{
    if (!poster_)
        return;
    poster_->Post({TWaveOutMessage::MM_WOM_CLOSE});
    poster_ = nullptr;
}
