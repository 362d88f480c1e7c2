/*
 * Hands calls to the GUI thread through a queue of records held on the callers' stacks, guarded by
 * one mutex. Each caller's wait ends when the GUI thread marks its record done.
 */
#include "ui/QtGuiDispatcher.h"

#include "ui/Guard.h"

#include <QThread>

void TQtGuiDispatcher::InvokeBlocking(const std::function<void()>& call)
{
    // On the GUI thread the call runs directly, since waiting there would block the loop that has
    // to run it.
    if (QThread::currentThread() == thread()) {
        Guarded(call);
        return;
    }
    Pending pending{&call};
    std::unique_lock lock(mutex_);
    queue_.push_back(&pending);
    QMetaObject::invokeMethod(this, [this] { ProcessPending(); }, Qt::QueuedConnection);
    ran_.wait(lock, [&] { return pending.done; });
}

void TQtGuiDispatcher::ProcessPending()
{
    std::unique_lock lock(mutex_);
    while (!queue_.empty()) {
        Pending* pending = queue_.front();
        queue_.pop_front();
        lock.unlock();
        Guarded(*pending->call);
        lock.lock();
        pending->done = true;
        ran_.notify_all();
    }
}
