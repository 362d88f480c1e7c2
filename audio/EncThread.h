#pragma once

#include "audio/EncObj.h"
#include "audio/IEncSectionTable.h"
#include "audio/IEncodeQueue.h"
#include "audio/IGuiDispatcher.h"
#include "audio/SectionTableMutex.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_map>

// The one background thread that loads, converts and encodes the sound files. The GUI thread
// queues jobs; the thread runs them one at a time in queue order and reports through three
// events that run on the GUI thread while the thread waits. A newer job for a section supersedes
// the waiting ones. Lock order: the table lock, then the queue lock.
class TEncThread : public IEncodeQueue {
public:
    using TEvent = std::function<void(TEncThread* sender)>;

    // The thread starts at once; it takes no job before the table is set.
    explicit TEncThread(IGuiDispatcher& dispatcher);
    // Stops the thread when it still runs.
    ~TEncThread() override;
    TEncThread(const TEncThread&) = delete;
    TEncThread& operator=(const TEncThread&) = delete;

    // The table whose sections the jobs name. Set once, before the first job.
    void SetSectionTable(const IEncSectionTable* table) { table_ = table; }
    // Guards the table's membership: the table takes it to add a section, the GUI to delete one
    // that is not the current section.
    TSectionTableMutex& TableLock() { return tableLock_; }
    // Runs the change under the table lock unless the section is the current section; false
    // then. Deleting a section or replacing its source goes through here, as the job in work
    // reads the section's waves and coded data.
    bool ChangeUnlessCurrent(const TTwSection& section, const std::function<void()>& change);

    // GUI thread.
    void Enqueue(TEncJobKind kind, TTwSection* section) override;
    void Withdraw(TTwSection* section) override;
    // Drops the running and the waiting work, tells a running N6SBC to stop and fires OnIdle.
    void Cancel();
    // Set by Cancel until the thread has dropped the work.
    bool IsCancelPending() const { return cancel_; }
    bool IsBusy() const;
    // The oldest finished job, or none.
    std::optional<TEncObj> TakeFinishedJob();
    void ClearBatch();
    // Sets the stop flag and waits for the thread, running its pending events meanwhile; a
    // running job ends first.
    void Stop();

    // Progress, read by the GUI's timer.
    std::size_t WaitCount() const;
    std::size_t BatchCount() const;
    TTwSection* CurrentSection() const { return current_; }
    // True while the thread resets N6SBC's progress values.
    bool IsResettingRegistry() const { return registryReset_; }

    // Whether the file is a work file of a section that is queued or whose job runs. Any thread.
    bool IsWorkFileInUse(std::string_view path) const;

    TEvent OnQueued;
    TEvent OnEncoded;
    TEvent OnIdle;

private:
    void Execute();
    // The next job, or none after waiting when there is nothing to start.
    std::optional<TEncObj> NextJob();
    void RunJob(TEncObj& job);
    // False when the job is dropped: its section is gone.
    bool Encode(TEncObj& job);
    bool LookUpSection(TTwSection* section);
    // Whether the job just taken for the section still stands: the section was not deleted since.
    bool IsTaken(const TTwSection* section) const;
    // Counts a job of the section out of the wait queue (under the queue lock); whether a later
    // job for the section still waits, which supersedes this one.
    bool LeaveWaiting(const TTwSection* section);
    bool RunTarget(TEncObj& job);
    // Marks the job's section encoded or failed, unless a job queued while this one ran waits for
    // it: a change made meanwhile is not in this job's result, and the section stays pending.
    void SettleState(const TEncObj& job);
    void DropWork();
    // Runs the event on the GUI thread; dropped once the thread is stopping.
    void Fire(TEvent TEncThread::*event, bool endsJob = false);

    IGuiDispatcher& dispatcher_;
    std::atomic<const IEncSectionTable*> table_{nullptr};
    mutable TSectionTableMutex tableLock_;
    mutable std::mutex queueLock_;
    std::condition_variable wake_;
    std::deque<TEncObj> wait_;
    // The number of jobs in the wait queue per section, so that queueing is no search of the queue.
    std::unordered_map<const TTwSection*, int> waitingJobs_;
    std::deque<TEncObj> done_;
    // The section of the job taken out of the wait queue; none once the section is withdrawn.
    TTwSection* taken_ = nullptr;
    // Jobs queued since the batch was last cleared.
    std::size_t batch_ = 0;
    std::atomic<TTwSection*> current_{nullptr};
    std::atomic<bool> cancel_{false};
    std::atomic<bool> stop_{false};
    std::atomic<bool> busy_{false};
    std::atomic<bool> registryReset_{false};
    bool finished_ = false;
    std::thread thread_;
};
