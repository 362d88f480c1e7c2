#pragma once

#include <cstdint>
#include <string>

// One custom-step definition of the profile: the fields as written and their values.
struct TCstStepItem {
    // Markers stored in place of a number; all three are negative as 32-bit values.
    static constexpr std::int32_t NA = static_cast<std::int32_t>(0xFF800000);
    static constexpr std::int32_t SectionIndex = static_cast<std::int32_t>(0xFF7FFFFF);
    static constexpr std::int32_t SentenceIndex = static_cast<std::int32_t>(0xFF7FFFFE);

    std::string TypeText;
    std::string IdText;
    std::string CountText;
    std::string MinText;
    std::string MaxText;
    std::string FixedText;
    std::string Key;     // normalized
    std::string KeyText; // as written

    std::int32_t StepId = 0;
    std::int32_t Min = 0;
    std::int32_t Max = 0;
    std::int32_t Fixed = 0;
    std::int32_t ArgCount = 0; // 0 or 1
    std::int32_t StepType = 0; // 0 typical, 1 option
    std::int32_t LibIndex = -1; // position of the bound library step; -1 when not bound
    std::int32_t UsedCount = 0; // sentence steps that refer to it in the current check

    bool HasFixedValue() const { return Fixed != NA; }
};
