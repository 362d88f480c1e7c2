#pragma once

#include "sbcenc/codec/CodecMode.h"

namespace n6sbc {

// The categories of the regions for a bit budget, and the order in which regions are moved
// one category up (category balances) as the categorisation control rises.
struct Categorization {
    op::Word16 categories[MaxRegions];
    op::Word16 balances[MaxControlPossibilities - 1];
};

void Categorize(op::Word16 availableBits, const CodecMode& mode, const op::Word16* powerIndex, Categorization& result);

} // namespace n6sbc
