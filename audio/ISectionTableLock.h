#pragma once

// The lock the encoding thread holds while it looks sections up; the table takes it to change
// its list.
class ISectionTableLock {
public:
    virtual ~ISectionTableLock() = default;

    virtual bool TryEnter() = 0;
    virtual void Leave() = 0;
};
