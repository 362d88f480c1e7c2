/*
 * Forwards each call to a worker that owns the sink opened for the current sound. Open drops any
 * earlier worker before it opens a new sink. Until an Open succeeds, Write, Reset and Close do
 * nothing.
 */
#include "audio/ThreadedWaveOut.h"

bool TThreadedWaveOut::Open(IWaveOutPoster& poster, int sampleRate, int bufferBytes)
{
    worker_.reset();
    std::unique_ptr<IWaveOutSink> sink = OpenSink(sampleRate, bufferBytes);
    if (!sink)
        return false;
    worker_ = std::make_unique<TWaveOutWorker>(poster, std::move(sink));
    return true;
}

void TThreadedWaveOut::Write(int buffer, std::span<const std::int16_t> samples)
{
    if (worker_)
        worker_->Write(buffer, samples);
}

void TThreadedWaveOut::Reset()
{
    if (worker_)
        worker_->Reset();
}

void TThreadedWaveOut::Close()
{
    if (worker_)
        worker_->Close();
}
