#pragma once

#include "core/Global.h"

// The chip families the sound file table knows.
namespace sectiontablechips {

inline bool IsN2(TChipID chip) { return chip == 2300; }
inline bool IsN6(TChipID chip) { return chip == 6001 || chip == 6101 || chip == 6102 || chip == 6103 || chip == 6201; }

} // namespace sectiontablechips
