#pragma once

#include "audio/IWarningBeep.h"
#include "audio/IWaveOutPoster.h"
#include "audio/WaveOutPlayer.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

namespace twtest {

// The reports of a device, taken by hand in the test's thread.
class TEventQueue : public IWaveOutPoster {
public:
    void Post(const TWaveOutEvent& event) override
    {
        std::lock_guard lock(mutex_);
        events_.push_back(event);
        posted_.notify_all();
    }

    // The next report. A device thread is waited for; none after a guard time that only a hung
    // device reaches.
    std::optional<TWaveOutEvent> Next()
    {
        std::unique_lock lock(mutex_);
        if (!posted_.wait_for(lock, std::chrono::seconds(20), [this] { return !events_.empty(); }))
            return std::nullopt;
        TWaveOutEvent event = events_.front();
        events_.pop_front();
        return event;
    }

    std::size_t Pending()
    {
        std::lock_guard lock(mutex_);
        return events_.size();
    }

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<TWaveOutEvent> events_;
};

class TBeepCounter : public IWarningBeep {
public:
    void Beep() override { ++beeps; }
    int beeps = 0;
};

// A sound fed the way the play window feeds one: its samples, then silence with last set.
struct TSound {
    explicit TSound(std::size_t length) : data(length)
    {
        for (std::size_t i = 0; i < length; ++i)
            data[i] = static_cast<std::int16_t>(i % 30000 + 1);
    }

    int Fill(std::span<std::int16_t> samples, bool& last)
    {
        ++fills;
        if (throwOnFill)
            throw std::runtime_error("no data");
        const std::size_t count = std::min(samples.size(), data.size() - position);
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(position), count, samples.begin());
        std::fill(samples.begin() + static_cast<std::ptrdiff_t>(count), samples.end(), std::int16_t{0});
        position += count;
        if (position == data.size())
            last = true;
        return static_cast<int>(count);
    }

    static int Callback(void* owner, std::span<std::int16_t> samples, bool& last)
    {
        return static_cast<TSound*>(owner)->Fill(samples, last);
    }

    std::vector<std::int16_t> data;
    std::size_t position = 0;
    int fills = 0;
    bool throwOnFill = false;
};

inline bool Open(TWaveOutPlayer& player, TEventQueue& queue, TSound& sound, int rate, int bufferBytes)
{
    return player.PlayOpen(queue, rate, bufferBytes, TSound::Callback, &sound);
}

// Hands the reports to the player until it is closed; the reports handed over.
inline std::vector<TWaveOutEvent> PlayToClose(TWaveOutPlayer& player, TEventQueue& queue)
{
    std::vector<TWaveOutEvent> handled;
    while (std::optional<TWaveOutEvent> event = queue.Next()) {
        handled.push_back(*event);
        if (player.PlayMessage(*event))
            break;
    }
    return handled;
}

inline int Count(const std::vector<TWaveOutEvent>& events, TWaveOutMessage message)
{
    return static_cast<int>(std::ranges::count(events, message, &TWaveOutEvent::message));
}

} // namespace twtest
