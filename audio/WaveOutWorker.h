#pragma once

#include "audio/IWaveOutPoster.h"
#include "audio/IWaveOutSink.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

// Plays the written buffers in order on a thread of its own, for one open of a device.
// Reports MM_WOM_OPEN when it starts, MM_WOM_DONE for each buffer once the sink has taken it
// or a reset returned it, and MM_WOM_CLOSE after the sink has drained and been released.
class TWaveOutWorker {
public:
    TWaveOutWorker(IWaveOutPoster& poster, std::unique_ptr<IWaveOutSink> sink);
    // A worker still playing is reset and closed, its reports posted, before it ends.
    ~TWaveOutWorker();
    TWaveOutWorker(const TWaveOutWorker&) = delete;
    TWaveOutWorker& operator=(const TWaveOutWorker&) = delete;

    // Ignored once closing.
    void Write(int buffer, std::span<const std::int16_t> samples);
    void Reset();
    void Close();

private:
    struct TQueued {
        int buffer;
        std::vector<std::int16_t> samples;
    };

    void Run();
    // The next buffer to play; none when the worker is closing and nothing is left.
    bool Next(std::unique_lock<std::mutex>& lock, TQueued& next);
    void ReturnDropped(std::unique_lock<std::mutex>& lock);
    void PostDone(int buffer);

    IWaveOutPoster& poster_;
    std::unique_ptr<IWaveOutSink> sink_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<TQueued> queue_;
    // The buffer in the sink, or -1; a reset takes it over.
    int playing_ = -1;
    // Buffers a reset returned, still to be reported done.
    std::vector<int> returned_;
    std::atomic<bool> drop_{false};
    bool closing_ = false;
    std::thread thread_;
};
