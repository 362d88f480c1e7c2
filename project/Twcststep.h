#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One custom step of the library: a marked function of the object file with its code words.
struct TTwCstStep {
    std::string FunctionName;
    std::int32_t StepId = 0;
    std::string StepName;
    std::string FixedArgText;
    std::int32_t ArgCount = 0;
    std::int32_t Max = 0;
    std::int32_t Min = 0;
    std::int32_t Fixed = -1; // negative when the step takes its argument from the sentence
    bool Used = false;
    std::int32_t ListIndex = 0; // its index in the library, through which a definition refers to it
    std::vector<std::uint16_t> CodeWords;
    std::int32_t TableIndex = 0; // its place among the used steps
    std::int32_t Address = 0;    // in the image

    std::int32_t ByteCount() const { return 2 * static_cast<std::int32_t>(CodeWords.size()); }
};
