#pragma once

#include "audio/EncThread.h"
#include "audio/IGuiDispatcher.h"
#include "audio/TwSection.h"
#include "tests/audio/SectionTestFakes.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace twtest {

// The GUI side of the encoding thread's events, pumped by hand on the thread that made it.
class TManualDispatcher : public IGuiDispatcher {
public:
    void InvokeBlocking(const std::function<void()>& call) override
    {
        if (std::this_thread::get_id() == gui_) {
            call();
            return;
        }
        std::promise<void> ran;
        std::future<void> done = ran.get_future();
        {
            std::lock_guard lock(mutex_);
            posted_.push_back({&call, &ran});
        }
        wake_.notify_all();
        done.wait();
    }

    void ProcessPending() override
    {
        for (;;) {
            TPosted next;
            {
                std::lock_guard lock(mutex_);
                if (posted_.empty())
                    return;
                next = posted_.front();
                posted_.pop_front();
            }
            struct TRelease {
                std::promise<void>* ran;
                ~TRelease() { ran->set_value(); }
            } release{next.ran};
            (*next.call)();
        }
    }

    // Runs the posted calls until the condition holds; false after a guard time that only a hang
    // reaches.
    bool PumpUntil(const std::function<bool()>& condition, std::chrono::seconds guard = std::chrono::seconds(60))
    {
        const auto end = std::chrono::steady_clock::now() + guard;
        for (;;) {
            ProcessPending();
            if (condition())
                return true;
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::unique_lock lock(mutex_);
            wake_.wait_for(lock, std::chrono::milliseconds(1), [this] { return !posted_.empty(); });
        }
    }

    // Whether a call waits to be run.
    bool HasPending() const
    {
        std::lock_guard lock(mutex_);
        return !posted_.empty();
    }

private:
    struct TPosted {
        const std::function<void()>* call = nullptr;
        std::promise<void>* ran = nullptr;
    };

    const std::thread::id gui_ = std::this_thread::get_id();
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<TPosted> posted_;
};

// A sound file entry whose jobs only count, fail or throw as told; a held gate stops each job
// until it is opened.
class TFakeJobSection : public TTwSection {
public:
    using TTwSection::TTwSection;

    bool Reload() override { return Run(reloads); }
    bool Encode() override { return Run(encodes); }

    void Hold()
    {
        std::lock_guard lock(mutex_);
        open_ = false;
    }
    void Open()
    {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        gate_.notify_all();
    }
    // Jobs that began, held or not.
    int Started() const { return started_; }

    std::atomic<int> reloads{0};
    std::atomic<int> encodes{0};
    std::atomic<bool> fails{false};
    // A text that the next jobs throw as std::runtime_error; none when empty.
    TGuardedText throws;
    // Runs at the start of each job, on the encoding thread.
    std::function<void()> onStart;

private:
    bool Run(std::atomic<int>& count)
    {
        ++count;
        if (onStart)
            onStart();
        ++started_;
        std::unique_lock lock(mutex_);
        gate_.wait(lock, [this] { return open_; });
        if (!throws.Empty())
            throw std::runtime_error(throws.Get());
        return !fails;
    }

    std::mutex mutex_;
    std::condition_variable gate_;
    bool open_ = true;
    std::atomic<int> started_{0};
};

// The table as the encoding thread sees it: members change under the thread's table lock.
class TFakeEncTable : public IEncSectionTable {
public:
    int FindSection(const TTwSection* section) const override
    {
        for (std::size_t i = 0; i < sections.size(); ++i) {
            if (sections[i] == section)
                return static_cast<int>(i);
        }
        return -1;
    }
    bool IsSuppressed() const override { return suppressed; }

    std::vector<const TTwSection*> sections;
    std::atomic<bool> suppressed{false};
};

// What the events of a thread did: counts and the finished jobs taken in OnEncoded.
struct TEventLog {
    explicit TEventLog(TEncThread& thread)
    {
        thread.OnQueued = [this](TEncThread*) { ++queued; };
        thread.OnEncoded = [this](TEncThread* sender) {
            ++encoded;
            while (const auto job = sender->TakeFinishedJob())
                finished.push_back(*job);
        };
        thread.OnIdle = [this](TEncThread* sender) {
            ++idle;
            sender->ClearBatch();
        };
    }

    int queued = 0;
    int encoded = 0;
    int idle = 0;
    std::vector<TEncObj> finished;
};

} // namespace twtest
