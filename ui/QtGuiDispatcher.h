#pragma once

#include "audio/IGuiDispatcher.h"

#include <QObject>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

// Runs a worker thread's calls on the GUI thread: the worker queues the call, wakes the GUI
// thread's event loop and waits until the call has run. The GUI thread may also run the
// waiting calls itself, as it does while it waits for the worker to end.
class TQtGuiDispatcher : public QObject, public IGuiDispatcher {
public:
    void InvokeBlocking(const std::function<void()>& call) override;
    void ProcessPending() override;

private:
    struct Pending {
        const std::function<void()>* call;
        bool done = false;
    };

    std::mutex mutex_;
    std::condition_variable ran_;
    std::deque<Pending*> queue_;
};
