#pragma once

#include "core/Global.h"

#include <string_view>

// The two chip families. Every family-specific path dispatches through ChipFamilyOf, so an id
// that no family takes fails the same way everywhere.
enum class TChipFamily { N2, N6 };

// 2300 is N2; 6001, 6101 to 6103 and 6201 are N6. Any other id (0 included) raises tw::Error
// with the calling operation's own text, "<class>::<operation>() not ready !" or the like.
TChipFamily ChipFamilyOf(TChipID chipId, std::string_view notReadyText);
