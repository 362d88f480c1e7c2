#pragma once

#include "audio/IEncodeQueue.h"

class TTwSection;

// One job of the encoding thread, copied by value into and out of its queues.
struct TEncObj {
    TEncJobKind kind = TEncJobKind::Reload;
    // Not owned; none once the section was deleted while the job waited.
    TTwSection* section = nullptr;
    // A newer job for the same section was queued after this one.
    bool superseded = false;
    // The job ran and failed.
    bool failed = false;
};
