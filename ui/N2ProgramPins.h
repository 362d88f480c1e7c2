#pragma once

#include <array>
#include <cstdint>

// The four application programs of the N2 chip, in the order the program list shows them.
inline constexpr std::array<const char*, 4> N2ProgramNames = {"serial1", "pulse", "serial3", "buttons"};
inline constexpr int N2PulseIndex = 1;
inline constexpr int N2ButtonsIndex = 3;

// The pins on which a program lets the user set the pull-high and the automatic sentence
// increment (bit n = pin Pn), and the rows of its options grid.
struct TN2ProgramPins {
    std::uint32_t PullHighMask = 0;
    std::uint32_t AutoIncMask = 0;
    int OptionRows = 5;

    // The pins of the program at the list index; -1 (no program) has none. Raises tw::Error
    // for any other index.
    static TN2ProgramPins Of(int index);
};
