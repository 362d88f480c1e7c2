#pragma once

#include "platform/RegistryStore.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <sys/stat.h>

namespace n6sbc {

// N6SBC's side of the progress exchange in the section "N6SBC" under the maker's key. The main
// program reads "position" and "total" every 100 ms and may write "cancel" at any moment.
//
// Every value stays one file of the registry store, replaced by a rename, so any caller reads
// it as before and a reader finds the old value or the new one, never a torn or missing one.
// A rename over a file costs a device write on ext4, so the exchange writes only what a
// reader can see:
// - "position" is written 0 (unless it already reads 0) and "total" once when the source is
//   loaded. A frame step's position is written when PositionInterval (the reader's poll) has
//   passed since the last write; Flush, at the end of the frame loop, writes the last position
//   a step reported if it was held back. A reader therefore finds a position at most
//   PositionInterval old, and the first (0) and last values are exact.
// - "cancel" is looked at in every frame step, by a stat of its file. The store writes a
//   value as a new file renamed over the old one, so a new value has a new identity (inode,
//   size, change time); only then is the file read again. The identity is taken before the
//   read, so a value replaced during the read is read again at the next step. An empty value
//   and a non-empty one differ in size, so a cancel never hides behind a reused inode with a
//   change time in the same clock tick.
class SbcRegistry {
public:
    static constexpr std::chrono::milliseconds PositionInterval{100};

    explicit SbcRegistry(std::chrono::milliseconds positionInterval = PositionInterval);

    // "position" 0, then "total" (the low 32 bits of the size in bytes).
    void Start(std::int64_t total);
    void ReportPosition(std::int64_t position);
    void Flush();
    // Whether "cancel" holds any text.
    bool CancelRequested();
    void WriteError(std::string_view text) const;

private:
    struct FileIdentity {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = -1;
        std::int64_t modified = 0;
        std::int64_t changed = 0;
        bool operator==(const FileIdentity&) const = default;
    };
    static FileIdentity Identify(const std::filesystem::path& file);
    void WritePosition(std::int64_t position);

    platform::RegistryStore store_;
    std::filesystem::path cancelFile_;
    std::chrono::milliseconds positionInterval_;
    std::chrono::steady_clock::time_point lastWrite_;
    std::optional<std::int64_t> heldPosition_;
    std::optional<FileIdentity> cancelIdentity_;
    bool cancelled_ = false;
};

} // namespace n6sbc
