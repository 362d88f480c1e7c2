#include "audio/EncThread.h"

#include "audio/TwSection.h"

#include "core/Debugger.h"
#include "core/FileUtilities.h"

#include "platform/Error.h"
#include "platform/RegistryJobs.h"

#include <chrono>
#include <exception>
#include <string>

namespace {

// The debug monitor's lines and the exception text of a job of unknown kind.
namespace enctext {
constexpr const char* kWaitList = "EncWaitList.size() = %d\n";
constexpr const char* kIn = "enc.e2.in\n";
constexpr const char* kReload = "enc.e2.reload()\n";
constexpr const char* kEncode = "enc.e2.encode()\n";
constexpr const char* kOut = "enc.e2.out\n";
constexpr const char* kUnknownKind = "TEncThread::Encode()";
} // namespace enctext

// How long the idle thread waits when nothing wakes it, and how long it waits during a batch edit.
constexpr auto kIdlePoll = std::chrono::milliseconds(50);
constexpr auto kBatchPoll = std::chrono::milliseconds(5);
// How often Stop runs pending events while it waits for the thread.
constexpr auto kStopPump = std::chrono::milliseconds(2);

void Debug(const char* line)
{
    DbgMon().Printf("%s", line);
}

void WriteN6sbc(std::string_view name, std::string_view text)
{
    WriteRegString(std::string(platform::n6sbc::Section), std::string(name), text);
}

// N6SBC's progress values before each job: one step, none done, no cancel. A failed write shows
// in the job itself, as N6SBC then reports what it finds.
void ResetProgressValues()
{
    namespace job = platform::n6sbc;
    try {
        WriteRegInteger(std::string(job::Section), std::string(job::ValueTotal), 1);
        WriteRegInteger(std::string(job::Section), std::string(job::ValuePosition), 0);
        WriteN6sbc(job::ValueCancel, "");
    } catch (const std::exception&) {
    }
}

// Holds the table lock for a scope.
class TTableLockHold {
public:
    explicit TTableLockHold(TSectionTableMutex& lock) : lock_(lock) { lock_.Enter(); }
    ~TTableLockHold() { lock_.Leave(); }
    TTableLockHold(const TTableLockHold&) = delete;
    TTableLockHold& operator=(const TTableLockHold&) = delete;

private:
    TSectionTableMutex& lock_;
};

} // namespace

TEncThread::TEncThread(IGuiDispatcher& dispatcher) : dispatcher_(dispatcher), thread_([this] { Execute(); }) {}

TEncThread::~TEncThread()
{
    Stop();
}

void TEncThread::Enqueue(TEncJobKind kind, TTwSection* section)
{
    {
        std::lock_guard lock(queueLock_);
        section->State = sectionstate::Pending;
        ++waitingJobs_[section];
        wait_.push_back({kind, section, false, false});
        ++batch_;
    }
    wake_.notify_all();
    Fire(&TEncThread::OnQueued);
}

void TEncThread::Withdraw(TTwSection* section)
{
    std::lock_guard lock(queueLock_);
    for (TEncObj& job : wait_) {
        if (job.section == section)
            job.section = nullptr;
    }
    waitingJobs_.erase(section);
    if (taken_ == section)
        taken_ = nullptr;
    std::erase_if(done_, [section](const TEncObj& job) { return job.section == section; });
}

bool TEncThread::ChangeUnlessCurrent(const TTwSection& section, const std::function<void()>& change)
{
    const TTableLockHold hold(tableLock_);
    if (current_ == &section)
        return false;
    change();
    return true;
}

void TEncThread::Cancel()
{
    {
        std::lock_guard lock(queueLock_);
        cancel_ = true;
    }
    wake_.notify_all();
    WriteN6sbc(platform::n6sbc::ValueCancel, "yes");
    Fire(&TEncThread::OnIdle);
}

bool TEncThread::IsBusy() const
{
    std::lock_guard lock(queueLock_);
    return !wait_.empty() || !done_.empty() || busy_;
}

std::optional<TEncObj> TEncThread::TakeFinishedJob()
{
    std::lock_guard lock(queueLock_);
    if (done_.empty())
        return std::nullopt;
    TEncObj job = done_.front();
    done_.pop_front();
    return job;
}

void TEncThread::ClearBatch()
{
    std::lock_guard lock(queueLock_);
    batch_ = 0;
}

std::size_t TEncThread::WaitCount() const
{
    std::lock_guard lock(queueLock_);
    return wait_.size();
}

std::size_t TEncThread::BatchCount() const
{
    std::lock_guard lock(queueLock_);
    return batch_;
}

void TEncThread::Stop()
{
    if (!thread_.joinable())
        return;
    {
        std::lock_guard lock(queueLock_);
        stop_ = true;
    }
    wake_.notify_all();
    // The thread may be blocked in an event that waits for this (the GUI) thread.
    std::unique_lock lock(queueLock_);
    while (!finished_) {
        lock.unlock();
        dispatcher_.ProcessPending();
        lock.lock();
        wake_.wait_for(lock, kStopPump, [this] { return finished_; });
    }
    lock.unlock();
    thread_.join();
}

bool TEncThread::IsWorkFileInUse(std::string_view path) const
{
    // Under the table lock no section is deleted; the queue lock keeps the waiting ones alive. The
    // section of a job that has ended, whose event is still to run, uses no file any more.
    const TTableLockHold table(tableLock_);
    std::lock_guard lock(queueLock_);
    if (taken_ && taken_->IsWorkFile(path))
        return true;
    for (const TEncObj& job : wait_) {
        if (job.section && job.section->IsWorkFile(path))
            return true;
    }
    return false;
}

void TEncThread::Execute()
{
    while (!stop_) {
        if (std::optional<TEncObj> job = NextJob())
            RunJob(*job);
    }
    current_ = nullptr;
    std::lock_guard lock(queueLock_);
    finished_ = true;
    wake_.notify_all();
}

std::optional<TEncObj> TEncThread::NextJob()
{
    std::unique_lock lock(queueLock_);
    if (wait_.empty()) {
        if (busy_.exchange(false)) {
            lock.unlock();
            Fire(&TEncThread::OnIdle);
            lock.lock();
        }
        cancel_ = false;
        wake_.wait_for(lock, kIdlePoll, [this] { return stop_ || cancel_ || !wait_.empty(); });
        return std::nullopt;
    }
    const IEncSectionTable* table = table_;
    if (table == nullptr || table->IsSuppressed()) {
        wake_.wait_for(lock, kBatchPoll, [this] { return stop_.load(); });
        return std::nullopt;
    }
    busy_ = true;
    const int waiting = static_cast<int>(wait_.size());
    lock.unlock();
    DbgMon().Printf(enctext::kWaitList, waiting);
    registryReset_ = true;
    lock.lock();
    TEncObj job = wait_.front();
    wait_.pop_front();
    job.superseded = LeaveWaiting(job.section);
    taken_ = job.section;
    lock.unlock();
    ResetProgressValues();
    registryReset_ = false;
    return job;
}

void TEncThread::RunJob(TEncObj& job)
{
    const bool kept = Encode(job);
    bool finished = false;
    {
        // A section deleted meanwhile was withdrawn: its job never reaches the GUI.
        std::lock_guard lock(queueLock_);
        finished = kept && !cancel_ && taken_ == job.section;
        if (finished)
            done_.push_back(job);
        taken_ = nullptr;
    }
    if (finished)
        Fire(&TEncThread::OnEncoded, true);
    if (cancel_)
        DropWork();
}

// The dropped jobs' sections stay pending.
void TEncThread::DropWork()
{
    current_ = nullptr;
    std::lock_guard lock(queueLock_);
    wait_.clear();
    waitingJobs_.clear();
    done_.clear();
    cancel_ = false;
}

bool TEncThread::Encode(TEncObj& job)
{
    if (job.section == nullptr)
        return false;
    if (job.superseded)
        return true;
    if (!LookUpSection(job.section))
        return false;
    Debug(enctext::kIn);
    job.failed = !RunTarget(job);
    Debug(enctext::kOut);
    SettleState(job);
    return true;
}

void TEncThread::SettleState(const TEncObj& job)
{
    std::lock_guard lock(queueLock_);
    if (!waitingJobs_.contains(job.section))
        job.section->State = job.failed ? sectionstate::Failed : sectionstate::Encoded;
}

// The section becomes current before the lock is released, so the GUI never deletes it while
// its job runs.
bool TEncThread::LookUpSection(TTwSection* section)
{
    current_ = nullptr;
    const TTableLockHold hold(tableLock_);
    if (!IsTaken(section) || table_.load()->FindSection(section) < 0)
        return false;
    current_ = section;
    return true;
}

bool TEncThread::LeaveWaiting(const TTwSection* section)
{
    const auto found = waitingJobs_.find(section);
    if (section == nullptr || found == waitingJobs_.end())
        return false;
    if (--found->second > 0)
        return true;
    waitingJobs_.erase(found);
    return false;
}

bool TEncThread::IsTaken(const TTwSection* section) const
{
    std::lock_guard lock(queueLock_);
    return taken_ == section;
}

// A job that throws fails with the exception's text; the thread goes on.
bool TEncThread::RunTarget(TEncObj& job)
{
    TTwSection& section = *job.section;
    IEncTarget& target = section;
    try {
        section.DropCodedFile();
        switch (job.kind) {
        case TEncJobKind::Reload:
        case TEncJobKind::PlayRate:
        case TEncJobKind::BitRate:
            Debug(enctext::kReload);
            return target.Reload();
        case TEncJobKind::Encode:
            Debug(enctext::kEncode);
            return target.Encode();
        }
        throw tw::Error(enctext::kUnknownKind);
    } catch (const std::exception& error) {
        section.ErrorText.Set(error.what());
        return false;
    }
}

void TEncThread::Fire(TEvent TEncThread::*event, bool endsJob)
{
    if (stop_) {
        if (endsJob)
            current_ = nullptr;
        return;
    }
    dispatcher_.InvokeBlocking([this, event, endsJob] {
        try {
            if (this->*event)
                (this->*event)(this);
        } catch (...) {
            if (endsJob)
                current_ = nullptr;
            throw;
        }
        if (endsJob)
            current_ = nullptr;
    });
}
