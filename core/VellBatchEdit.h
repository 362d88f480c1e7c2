#pragma once

#include "core/Vellcomponent.h"

// A batch edit of a list for a scope: its change notices are held back and sent once at the end,
// also when the edit ends by an exception.
class TVellBatchEdit {
public:
    explicit TVellBatchEdit(TVellComponent& list) : list_(list) { list_.SetSuppress(true); }
    ~TVellBatchEdit() { list_.SetSuppress(false); }
    TVellBatchEdit(const TVellBatchEdit&) = delete;
    TVellBatchEdit& operator=(const TVellBatchEdit&) = delete;

private:
    TVellComponent& list_;
};
