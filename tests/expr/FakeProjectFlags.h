#pragma once

#include "expr/ProjectFlagSource.h"
#include "platform/TextCase.h"

// A project flag source with the one flag bSupMP3, installed for the lifetime of the object.
class FakeProjectFlags : public TProjectFlagSource {
public:
    explicit FakeProjectFlags(bool mp3) : mp3_(mp3) { SetProjectFlagSource(this); }
    ~FakeProjectFlags() override { SetProjectFlagSource(nullptr); }

    bool GetProjectFlag(std::string_view name, std::int32_t& value) const override
    {
        if (!platform::SameTextIgnoreCase(name, "bSupMP3"))
            return false;
        value = mp3_ ? 1 : 0;
        return true;
    }

private:
    bool mp3_;
};
