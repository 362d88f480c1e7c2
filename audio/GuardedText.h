#pragma once

#include <mutex>
#include <string>
#include <string_view>

// A text that one thread writes while another reads it.
class TGuardedText {
public:
    std::string Get() const
    {
        std::lock_guard lock(mutex_);
        return text_;
    }

    void Set(std::string_view text)
    {
        std::lock_guard lock(mutex_);
        text_ = text;
    }

    bool Empty() const
    {
        std::lock_guard lock(mutex_);
        return text_.empty();
    }

private:
    mutable std::mutex mutex_;
    std::string text_;
};
