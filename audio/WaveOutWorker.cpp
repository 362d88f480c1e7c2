/*
 * Runs one device open on its own thread. Write queues copies of the samples, and Run hands them
 * to the sink one at a time and posts a done report for each. Reset hands back the playing and
 * queued buffers through returned_. Close lets the queue play out before the sink drains and the
 * close report is posted. Every report is posted with the mutex released.
 */
#include "audio/WaveOutWorker.h"

#include <utility>

TWaveOutWorker::TWaveOutWorker(IWaveOutPoster& poster, std::unique_ptr<IWaveOutSink> sink)
    : poster_(poster), sink_(std::move(sink)), thread_([this] { Run(); })
{
}

TWaveOutWorker::~TWaveOutWorker()
{
    Reset();
    Close();
    thread_.join();
}

void TWaveOutWorker::Write(int buffer, std::span<const std::int16_t> samples)
{
    std::lock_guard lock(mutex_);
    if (closing_)
        return;
    queue_.push_back({buffer, {samples.begin(), samples.end()}});
    wake_.notify_one();
}

void TWaveOutWorker::Reset()
{
    std::lock_guard lock(mutex_);
    if (playing_ >= 0)
        returned_.push_back(std::exchange(playing_, -1));
    for (const TQueued& queued : queue_)
        returned_.push_back(queued.buffer);
    queue_.clear();
    drop_ = true;
    wake_.notify_one();
}

void TWaveOutWorker::Close()
{
    std::lock_guard lock(mutex_);
    closing_ = true;
    wake_.notify_one();
}

void TWaveOutWorker::Run()
{
    poster_.Post({TWaveOutMessage::MM_WOM_OPEN});
    std::unique_lock lock(mutex_);
    TQueued next;
    while (Next(lock, next)) {
        playing_ = next.buffer;
        // The lock is dropped while the sink plays so Write and Reset are not held up; a Reset
        // meanwhile sets playing_ to -1 and takes over reporting this buffer.
        lock.unlock();
        sink_->Play(next.samples, drop_);
        lock.lock();
        if (playing_ < 0)
            continue; // a reset has returned it
        playing_ = -1;
        lock.unlock();
        PostDone(next.buffer);
        lock.lock();
    }
    lock.unlock();
    sink_->Drain(drop_);
    if (drop_)
        sink_->Drop();
    sink_.reset();
    poster_.Post({TWaveOutMessage::MM_WOM_CLOSE});
}

bool TWaveOutWorker::Next(std::unique_lock<std::mutex>& lock, TQueued& next)
{
    for (;;) {
        wake_.wait(lock, [this] { return drop_ || closing_ || !queue_.empty(); });
        if (drop_) {
            ReturnDropped(lock);
            continue;
        }
        if (queue_.empty())
            return false;
        next = std::move(queue_.front());
        queue_.pop_front();
        return true;
    }
}

void TWaveOutWorker::ReturnDropped(std::unique_lock<std::mutex>& lock)
{
    // Taking the list and clearing drop_ under the lock lets a Reset during the Drop and the posts
    // start a new round.
    std::vector<int> returned = std::exchange(returned_, {});
    drop_ = false;
    lock.unlock();
    sink_->Drop();
    for (int buffer : returned)
        PostDone(buffer);
    lock.lock();
}

void TWaveOutWorker::PostDone(int buffer)
{
    poster_.Post({TWaveOutMessage::MM_WOM_DONE, buffer});
}
