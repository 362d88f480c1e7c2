#pragma once

#include "core/Vellcomponent.h"

// A batch edit of a list for a scope: its change notices are held back and sent once at the end,
// also when the edit ends by an exception. A batch edit inside another leaves the end to the outer one.
class TVellBatchEdit {
public:
    explicit TVellBatchEdit(TVellComponent& list) : list_(list), nested_(list.IsSuppressed()) { list_.SetSuppress(true); }
    ~TVellBatchEdit()
    {
        if (!nested_)
            list_.SetSuppress(false);
    }
    TVellBatchEdit(const TVellBatchEdit&) = delete;
    TVellBatchEdit& operator=(const TVellBatchEdit&) = delete;

private:
    TVellComponent& list_;
    const bool nested_;
};
