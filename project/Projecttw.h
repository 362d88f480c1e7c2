#pragma once

#include "expr/ProjectFlagSource.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The project: the chip it is built for and the facts the option model and the conditions read.
class TProjectTW : public TProjectFlagSource {
public:
    // Model name of a chip id from the global chip table; empty for an id the table lacks.
    using ChipModelLookup = std::function<std::string(std::int32_t chipId)>;

    // Notes whether MP3 encoding is offered: the folder "sys\mp3" below the program folder.
    TProjectTW();

    // The chip table is installed at start-up, once the global state has built it.
    void SetChipModelLookup(ChipModelLookup lookup);

    std::int32_t ChipId() const { return chipId_; }
    void SetChipId(std::int32_t chipId) { chipId_ = chipId; }
    bool SupportsMp3() const { return bSupMP3_; }

    // Model name of the chip id; empty without a chip, without a chip table or for an unknown id.
    std::string GetBodyName() const;

    // "bSupMP3" (letter case ignored) gives 1 or 0; other names are unknown.
    bool GetProjectFlag(std::string_view name, std::int32_t& value) const override;

private:
    std::int32_t chipId_ = 0;
    bool bSupMP3_ = false;
    ChipModelLookup chipModelLookup_;
};
