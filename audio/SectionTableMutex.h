#pragma once

#include "audio/ISectionTableLock.h"

#include "core/Criticalsect.h"

// The table lock, a re-entrant mutex owned by the encoding thread: the thread enters it to look
// a section up, the table tries it to add one and the GUI enters it to delete one.
class TSectionTableMutex : public ISectionTableLock {
public:
    void Enter() { sect_.Enter(); }
    bool TryEnter() override { return sect_.TryEnter(); }
    void Leave() override { sect_.Leave(); }

private:
    TCriticalSect sect_;
};
