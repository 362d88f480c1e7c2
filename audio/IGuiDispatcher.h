#pragma once

#include <functional>

// Runs calls of a worker thread on the GUI thread. The UI marshals them with a blocking queued
// call; tests pump them by hand.
class IGuiDispatcher {
public:
    virtual ~IGuiDispatcher() = default;

    // Runs the call on the GUI thread and returns once it has run; called there, it runs at once.
    virtual void InvokeBlocking(const std::function<void()>& call) = 0;
    // On the GUI thread: runs the calls that wait for it, so a worker blocked in InvokeBlocking
    // goes on.
    virtual void ProcessPending() = 0;
};
