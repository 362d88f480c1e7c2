#pragma once

#include "audio/ISectionTableLock.h"

#include <chrono>
#include <thread>

// Holds the table lock for a scope, trying it every 5 ms while another thread has it.
class TSectionTableLockHold {
public:
    explicit TSectionTableLockHold(ISectionTableLock& lock) : lock_(lock)
    {
        while (!lock_.TryEnter())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~TSectionTableLockHold() { lock_.Leave(); }
    TSectionTableLockHold(const TSectionTableLockHold&) = delete;
    TSectionTableLockHold& operator=(const TSectionTableLockHold&) = delete;

private:
    ISectionTableLock& lock_;
};
