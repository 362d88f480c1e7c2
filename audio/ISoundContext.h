#pragma once

#include "core/Global.h"

#include <string>

// What a sound file entry needs of its project: the chip, the work folder of its files and the
// folder of the outside programs. The project implements it; tests fake it.
class ISoundContext {
public:
    virtual ~ISoundContext() = default;

    virtual TChipID GetChipId() const = 0;
    // The project's work folder, with a trailing separator.
    virtual std::string GetMetaFolder() const = 0;
    // The program folder, with a trailing separator.
    virtual std::string GetProgramFolder() const = 0;
};
