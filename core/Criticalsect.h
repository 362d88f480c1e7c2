#pragma once

#include <mutex>

// A re-entrant lock: the owning thread may take it again; every Enter or successful TryEnter
// needs its own Leave.
class TCriticalSect {
public:
    void Enter() { mutex_.lock(); }
    bool TryEnter() { return mutex_.try_lock(); }
    void Leave() { mutex_.unlock(); }

private:
    std::recursive_mutex mutex_;
};
