#pragma once

#include "audio/ISectionTableLock.h"

#include <chrono>
#include <thread>

// Holds the sound file table's lock for a scope, waiting while the encoding thread has it.
class TCoderTableLock {
public:
    explicit TCoderTableLock(ISectionTableLock& lock) : lock_(lock)
    {
        while (!lock_.TryEnter())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TCoderTableLock() { lock_.Leave(); }
    TCoderTableLock(const TCoderTableLock&) = delete;
    TCoderTableLock& operator=(const TCoderTableLock&) = delete;

private:
    ISectionTableLock& lock_;
};
