/*
 * Computes the encoder's envelope for one frame. Each region gets a power index from its energy
 * and the frame's magnitude shift. Valleys are then raised so that no rise to the next region
 * exceeds DrpDiffMax, and the indices are clamped to their codable ranges. Region 0 is coded in 5
 * bits and each later region as a table code of its difference from the region before. After the
 * differential pass, powerIndex holds exactly what the decoder rebuilds, because differences below
 * DrpDiffMin are raised and the indices are recomputed from them.
 */
#include "sbcenc/codec/Envelope.h"

#include "sbcenc/SbcTables.h"

namespace n6sbc {

using namespace op;

namespace {

// The power index of one region, before the magnitude shift is taken out.
Word16 PowerShift(const Word16* coefs)
{
    // L_mac0 adds each square without doubling it.
    Word32 energy = 0;
    for (int j = 0; j < RegionSize; ++j)
        energy = L_mac0(energy, coefs[j], coefs[j]);

    Word16 shift = 0;
    // Halve until the energy fits in 16 bits, counting each halving; the next loop then doubles
    // while it stays at or below 32767, stopping at -16. An all-zero region therefore returns -16.
    // For an energy of 65536, one halving gives 32768 and shift 1; the final halving gives 16384,
    // which is below 28963, so the result is 1.
    while ((energy & 0x7fff0000) > 0) {
        energy = L_shr(energy, 1);
        shift = add(shift, 1);
    }
    while (L_sub(energy, 32767) <= 0 && add(shift, 15) >= 0) {
        energy = L_shl(energy, 1);
        --shift;
    }
    energy = L_shr(energy, 1);
    // 28963 is the square root of 2 times the region size.
    if (L_sub(energy, 28963) >= 0)
        shift = add(shift, 1);
    return shift;
}

Word16 Clamp(Word16 value, int low, int high)
{
    if (value < low)
        return static_cast<Word16>(low);
    return value > high ? static_cast<Word16>(high) : value;
}

} // namespace

void ComputeEnvelope(const Word16* coefs, Word16 magShift, int regions, Envelope& envelope)
{
    Word16* index = envelope.powerIndex;
    for (int region = 0; region < regions; ++region) {
        // The index is PowerShift - 2 * magShift + 11, two steps per shift because energy is
        // squared. PowerShift 1 with magShift 0 gives 12.
        const Word32 value = L_sub(L_add(35, L_sub(PowerShift(coefs + region * RegionSize), L_shl(magShift, 1))),
            RegionPowerNegatives);
        index[region] = extract_l(value);
    }
    // Raise the valleys so that every peak can be reached with the largest step.
    for (int region = regions - 2; region >= 0; --region) {
        // Walking from the top down lets a raise cascade, because each region is compared with the
        // next region after that one was already raised.
        const Word16 floor = sub(index[region + 1], DrpDiffMax);
        if (index[region] < floor)
            index[region] = floor;
    }
    // Region 0 is kept to -6 .. 24, so that index + 7 fits the 5-bit code as 1 .. 31.
    index[0] = Clamp(index[0], 1 - EsfAdjustment, 31 - EsfAdjustment);
    envelope.codeBits[0] = 5;
    envelope.code[0] = static_cast<std::uint16_t>(add(index[0], EsfAdjustment));
    envelope.totalBits = 5;
    // Later regions are clamped to -15 .. 24.
    for (int region = 1; region < regions; ++region)
        index[region] = Clamp(index[region], -8 - EsfAdjustment, 31 - EsfAdjustment);

    for (int region = 1; region < regions; ++region) {
        Word16 difference = sub(index[region], index[region - 1]);
        if (difference < DrpDiffMin)
            difference = DrpDiffMin;
        // This turns the difference into a table column starting at 0. For example, previous 10
        // and current -5 give -15, raised to -12, which is column 0; the index becomes -2.
        difference = sub(difference, DrpDiffMin);
        // The index is rebuilt from the coded difference, so the next difference chains from the
        // value the decoder will see.
        index[region] = add(add(index[region - 1], difference), DrpDiffMin);
        envelope.codeBits[region] = tables::differential_region_power_bits[region][difference];
        envelope.code[region] = tables::differential_region_power_codes[region][difference];
        envelope.totalBits = add(envelope.totalBits, envelope.codeBits[region]);
    }
}

} // namespace n6sbc
