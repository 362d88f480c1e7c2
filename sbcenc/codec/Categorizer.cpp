/*
 * Assigns each region a category from its power index and a bit budget. Categorize first damps
 * budgets above the frame length. It then binary-searches an offset whose raw categories use about
 * the budget, and Balance derives a table of single-category moves from that start point. The
 * result holds the most-bits categorisation and the order in which regions are raised one category
 * as the control value grows.
 */
#include "sbcenc/codec/Categorizer.h"

#include "sbcenc/SbcTables.h"

#include <algorithm>

namespace n6sbc {

using namespace op;

namespace {

Word16 RawCategory(Word16 offset, Word16 powerIndex)
{
    // Arithmetic shift floors: offset 10 with power index 3 gives 7 >> 1 = 3. The result is
    // clamped to 0 .. NumCategories - 1.
    Word16 category = shr(sub(offset, powerIndex), 1);
    if (category < 0)
        return 0;
    return category > NumCategories - 1 ? Word16{NumCategories - 1} : category;
}

Word16 ExpectedBits(const Word16* categories, int regions)
{
    // add saturates, so a very large total sticks at 32767 rather than wrapping.
    Word16 bits = 0;
    for (int region = 0; region < regions; ++region)
        bits = add(bits, tables::expected_bits_table[categories[region]]);
    return bits;
}

// Binary search for the largest offset whose categories use at least availableBits - 32.
Word16 FindOffset(const Word16* powerIndex, int regions, Word16 availableBits)
{
    // Deltas 32, 16, 8, 4, 2, 1 add up to 63, so the answer ends in -32 .. 31. Each test keeps a
    // step when the raw categories still expect at least the budget minus 32.
    Word16 answer = -32;
    for (Word16 delta = 32; delta > 0; delta = shr(delta, 1)) {
        const Word16 testOffset = add(answer, delta);
        Word16 categories[MaxRegions];
        for (int region = 0; region < regions; ++region)
            categories[region] = RawCategory(testOffset, powerIndex[region]);
        if (ExpectedBits(categories, regions) >= sub(availableBits, 32))
            answer = testOffset;
    }
    return answer;
}

Word16 Preference(Word16 offset, Word16 powerIndex, Word16 category)
{
    // offset - powerIndex - 2 * category. For the raw category this is 0 or 1: offset 10, power 3,
    // category 3 gives 1.
    return sub(sub(offset, powerIndex), shl(category, 1));
}

void Balance(Word16 availableBits, int regions, int possibilities, const Word16* powerIndex, Word16 offset,
    Categorization& result)
{
    Word16 maxRate[MaxRegions];
    Word16 minRate[MaxRegions];
    for (int region = 0; region < regions; ++region)
        maxRate[region] = minRate[region] = result.categories[region];
    Word16 maxBits = ExpectedBits(result.categories, regions);
    Word16 minBits = maxBits;
    Word16 balances[2 * MaxControlPossibilities];
    // Lowering steps fill balances downward from index possibilities, and raising steps fill
    // upward. The possibilities - 1 entries therefore end up contiguous in [maxPointer,
    // minPointer), and the array of twice the maximum holds either extreme.
    int maxPointer = possibilities;
    int minPointer = possibilities;
    // When no region can move (all at the end of the category range, which only very high
    // rates reach) the last region found moves again, and its category stays in range.
    int bestRegion = 0;

    for (int j = 0; j < possibilities - 1; ++j) {
        // maxBits + minBits <= 2 * availableBits means the average of the two sides is within
        // budget. In that case the most-bits side may spend more; otherwise the fewest-bits side
        // gives some back.
        if (sub(add(maxBits, minBits), shl(availableBits, 1)) <= 0) {
            // Lowest region that gains most from one category less (more bits).
            Word16 best = 99;
            for (int region = 0; region < regions; ++region) {
                if (maxRate[region] <= 0)
                    continue;
                const Word16 value = Preference(offset, powerIndex[region], maxRate[region]);
                if (value < best) {
                    best = value;
                    bestRegion = region;
                }
            }
            balances[--maxPointer] = static_cast<Word16>(bestRegion);
            maxBits = sub(maxBits, tables::expected_bits_table[maxRate[bestRegion]]);
            // The clamp only matters in the fallback case where no region qualified and bestRegion
            // is reused.
            maxRate[bestRegion] = std::max<Word16>(sub(maxRate[bestRegion], 1), 0);
            maxBits = add(maxBits, tables::expected_bits_table[maxRate[bestRegion]]);
        } else {
            // Highest region that loses least from one category more (fewer bits).
            Word16 best = -99;
            for (int region = regions - 1; region >= 0; --region) {
                if (minRate[region] >= NumCategories - 1)
                    continue;
                const Word16 value = Preference(offset, powerIndex[region], minRate[region]);
                if (value > best) {
                    best = value;
                    bestRegion = region;
                }
            }
            balances[minPointer++] = static_cast<Word16>(bestRegion);
            minBits = sub(minBits, tables::expected_bits_table[minRate[bestRegion]]);
            minRate[bestRegion] = std::min<Word16>(add(minRate[bestRegion], 1), NumCategories - 1);
            minBits = add(minBits, tables::expected_bits_table[minRate[bestRegion]]);
        }
    }
    // The categories returned are the most-bits set. balances from maxPointer lists the lowered
    // regions latest first, then the raised regions in order. Raising the first n of them one
    // category each steps from maxRate back through the start point toward minRate.
    for (int region = 0; region < regions; ++region)
        result.categories[region] = maxRate[region];
    for (int j = 0; j < possibilities - 1; ++j)
        result.balances[j] = balances[maxPointer + j];
}

} // namespace

void Categorize(Word16 availableBits, const CodecMode& mode, const Word16* powerIndex, Categorization& result)
{
    // Rates above the frame size spend more bits per region than expected: damp the budget.
    const Word16 frameSize = static_cast<Word16>(mode.frameLength);
    // Only the excess is scaled, by 5/8: frame 320 with 400 bits gives excess 80, then 400 >> 3 =
    // 50, so the budget becomes 370.
    if (sub(availableBits, frameSize) > 0) {
        const Word16 excess = sub(availableBits, frameSize);
        availableBits = add(shr(extract_l(L_mult0(excess, 5)), 3), frameSize);
    }
    const Word16 offset = FindOffset(powerIndex, mode.regions, availableBits);
    for (int region = 0; region < mode.regions; ++region)
        result.categories[region] = RawCategory(offset, powerIndex[region]);
    Balance(availableBits, mode.regions, mode.controlPossibilities, powerIndex, offset, result);
}

} // namespace n6sbc
