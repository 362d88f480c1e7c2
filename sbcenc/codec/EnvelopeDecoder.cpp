/*
 * Reads one envelope from the bit stream: a 5-bit absolute index for region 0, then a tree-decoded
 * difference for each later region. It then chooses a magnitude shift from the indices and turns
 * each index, offset by that shift, into a standard deviation from the table. Each bit read lowers
 * reader.bitsLeft by one, and later decoding stages use that count as their remaining budget.
 */
#include "sbcenc/codec/EnvelopeDecoder.h"

#include "sbcenc/SbcTables.h"
#include "sbcenc/codec/Envelope.h"

#include <algorithm>
#include <iterator>

namespace n6sbc {

using namespace op;

namespace {

// Indices outside the table only come from damaged frames; they read its nearest end.
Word16 DeviationAt(Word16 i)
{
    constexpr int last = std::size(tables::int_region_standard_deviation_table) - 1;
    return tables::int_region_standard_deviation_table[std::clamp<int>(i, 0, last)];
}

Word16 ReadDifference(BitReader& reader, int region)
{
    Word16 node = 0;
    do {
        // A positive node is the next node; the walk stops at a node of 0 or less, whose negation
        // is the table column.
        node = tables::differential_region_power_decoder_tree[region][node][reader.NextBit()];
        reader.bitsLeft = sub(reader.bitsLeft, 1);
    } while (node > 0);
    return negate(node);
}

// The shift that brings the sum of the deviations below 8 and the largest index to 28 or less.
Word16 DecodedShift(const Word16* powerIndex, int regions)
{
    Word16 sum = 0;
    Word16 maxIndex = 0;
    for (int region = 0; region < regions; ++region) {
        const Word16 i = extract_l(L_add(powerIndex[region], RegionPowerNegatives));
        if (i > maxIndex)
            maxIndex = i;
        sum = add(sum, DeviationAt(i));
    }
    // Each step lowers the shift by one, halves the deviation sum and lowers the largest index by
    // 2. With a sum of 20 and a largest index of 30, two steps give shift 7 (sum 5, index 26). The
    // shift can end as low as -1.
    Word16 shift = 9;
    while (shift >= 0 && (sub(sum, 8) >= 0 || sub(maxIndex, 28) > 0)) {
        shift = sub(shift, 1);
        sum = shr(sum, 1);
        maxIndex = sub(maxIndex, 2);
    }
    return shift;
}

} // namespace

void DecodeEnvelope(BitReader& reader, int regions, DecodedEnvelope& envelope)
{
    Word16 first = 0;
    for (int i = 0; i < 5; ++i)
        first = add(shl(first, 1), reader.NextBit());
    reader.bitsLeft = sub(reader.bitsLeft, 5);

    Word16* index = envelope.powerIndex;
    // Undoes the encoder's + EsfAdjustment on region 0.
    index[0] = sub(first, EsfAdjustment);
    for (int region = 1; region < regions; ++region) {
        const Word16 difference = ReadDifference(reader, region);
        // Adding DrpDiffMin turns the table column back into the signed step, mirroring the
        // encoder.
        index[region] = extract_l(L_add(L_add(index[region - 1], difference), DrpDiffMin));
    }

    envelope.magShift = DecodedShift(index, regions);
    // This is the same offset the encoder adds before quantising, 24 + 2 * magShift.
    const Word16 offset = static_cast<Word16>(RegionPowerNegatives + envelope.magShift * 2);
    for (int region = 0; region < regions; ++region)
        envelope.deviation[region] = DeviationAt(extract_l(L_add(index[region], offset)));
}

} // namespace n6sbc
