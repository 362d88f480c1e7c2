#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A function of an object file as the custom-step library sees it. Marked items become steps.
struct TDObjFunItem {
    std::string Name;
    bool IsStep = false;
    std::int32_t FunctionNumber = 0; // its low 8 bits form the step id
    std::string StepName;
    std::string FixedArgText;
    std::int32_t ArgCount = 0; // 0 or 1
    std::int32_t Max = 0;
    std::int32_t Min = 0;
    std::int32_t Fixed = -1; // negative when the step takes its argument from the sentence
    std::vector<std::uint16_t> CodeWords;
};
