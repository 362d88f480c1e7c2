#pragma once

#include "audio/ISectionTableLock.h"

#include "core/Criticalsect.h"

// The table lock as a plain re-entrant mutex: the encoding thread enters it, the table tries it.
class TSectionTableMutex : public ISectionTableLock {
public:
    void Enter() { sect_.Enter(); }
    bool TryEnter() override { return sect_.TryEnter(); }
    void Leave() override { sect_.Leave(); }

private:
    TCriticalSect sect_;
};
