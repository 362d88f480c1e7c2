#pragma once

#include <atomic>
#include <cstdint>

// A 32-bit setting that the user sets on the GUI thread and a job on the encoding thread may fill
// in. The job reads the setting when it begins and codes at what it read; its writes hold only
// while the user has not set the setting since, so a value given while the job runs is never
// overwritten by that job. Value and count of sets are one word, so a set of the same value
// still counts.
class TUserSetting {
public:
    // What a job read, and goes on with: the value it codes at and the sets seen when it read.
    class TRead {
    public:
        std::int32_t Value() const { return value_; }

    private:
        friend class TUserSetting;
        std::int32_t value_ = 0;
        std::uint32_t sets_ = 0;
    };

    explicit TUserSetting(std::int32_t value = 0) : word_(Word(0, value)) {}
    TUserSetting(const TUserSetting&) = delete;
    TUserSetting& operator=(const TUserSetting&) = delete;

    std::int32_t load() const { return ValueOf(word_.load()); }
    operator std::int32_t() const { return load(); }
    TUserSetting& operator=(std::int32_t value)
    {
        Set(value);
        return *this;
    }

    // The user's set (GUI thread).
    void Set(std::int32_t value)
    {
        std::uint64_t word = word_.load();
        while (!word_.compare_exchange_weak(word, Word(SetsOf(word) + 1, value))) {
        }
    }

    TRead Read() const
    {
        const std::uint64_t word = word_.load();
        TRead read;
        read.value_ = ValueOf(word);
        read.sets_ = SetsOf(word);
        return read;
    }

    // The job's write: the job goes on with the value in every case; the setting takes it only
    // when no set came since the read. False when refused.
    bool Fill(TRead& read, std::int32_t value)
    {
        std::uint64_t expected = Word(read.sets_, read.value_);
        read.value_ = value;
        return word_.compare_exchange_strong(expected, Word(read.sets_, value));
    }

private:
    static std::uint64_t Word(std::uint32_t sets, std::int32_t value)
    {
        return (static_cast<std::uint64_t>(sets) << 32) | static_cast<std::uint32_t>(value);
    }
    static std::uint32_t SetsOf(std::uint64_t word) { return static_cast<std::uint32_t>(word >> 32); }
    static std::int32_t ValueOf(std::uint64_t word) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(word)); }

    std::atomic<std::uint64_t> word_;
};
