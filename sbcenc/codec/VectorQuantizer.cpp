/*
 * Quantises and codes the encoder's regions. AdjustLoudRegions scales down regions whose table
 * index is 41 or more and lowers the index to match. CodeRegion turns each vector of a region into
 * a table code followed by its sign bits, stored in a RegionCode. QuantizeRegions moves the
 * control value, coding again only the balance region whose category changed, until the total fits
 * the budget or the control range ends. The raised categories stay in categorization, and the
 * decoder rebuilds them from the control value.
 */
#include "sbcenc/codec/VectorQuantizer.h"

#include "sbcenc/SbcTables.h"

namespace n6sbc {

using namespace op;

namespace {

// Indexed by category; codes exist only for categories below NumCategories - 1.
const Word16* const BitCountTables[] = {tables::mlt_sqvh_bitcount_category_0, tables::mlt_sqvh_bitcount_category_1,
    tables::mlt_sqvh_bitcount_category_2, tables::mlt_sqvh_bitcount_category_3, tables::mlt_sqvh_bitcount_category_4,
    tables::mlt_sqvh_bitcount_category_5, tables::mlt_sqvh_bitcount_category_6};

const std::uint16_t* const CodeTables[] = {tables::mlt_sqvh_code_category_0, tables::mlt_sqvh_code_category_1,
    tables::mlt_sqvh_code_category_2, tables::mlt_sqvh_code_category_3, tables::mlt_sqvh_code_category_4,
    tables::mlt_sqvh_code_category_5, tables::mlt_sqvh_code_category_6};

// Appends a code of up to 32 bits, most significant bit first.
class RegionWriter {
public:
    // Starting from 0 bits; words are cleared as they are first written.
    explicit RegionWriter(RegionCode& code) : code_(code) { code_.bitCount = 0; }

    void Put(std::uint32_t bits, int count)
    {
        const int word = code_.bitCount / 32;
        const int used = code_.bitCount % 32;
        if (used == 0)
            code_.words[word] = 0;
        const int free = 32 - used;
        if (count <= free) {
            code_.words[word] |= count == 32 ? bits : bits << (free - count);
        } else {
            // A code that crosses a word boundary puts its high bits in this word and its low bits
            // at the top of the next. With 28 bits used and a 10-bit code, 4 bits go here and 6
            // bits go there, shifted left by 26. bits must have nothing set above count.
            code_.words[word] |= bits >> (count - free);
            code_.words[word + 1] = bits << (32 - (count - free));
        }
        code_.bitCount = static_cast<Word16>(code_.bitCount + count);
    }

private:
    RegionCode& code_;
};

// The quantiser step of a category at a region power, with the two low bits that the refined
// dead zone uses.
struct Step {
    Word16 inverse;
    Word16 lowBits;
};

Step StepFor(int category, Word16 powerIndex)
{
    // Combines two table entries, halves the product and rounds it at bit 13. The top part is the
    // inverse step, and the two bits below it are kept for QuantizeValue.
    Word32 acc = L_mult(tables::step_size_inverse_table[category], tables::standard_deviation_inverse_table[powerIndex]);
    acc = L_shr(L_add(L_shr(acc, 1), 4096), 13);
    const Word16 lowBits = static_cast<Word16>(acc & 0x3);
    return {extract_l(L_shr(acc, 2)), lowBits};
}

Word16 QuantizeValue(Word16 magnitude, const Step& step, int category)
{
    // L_mult doubles and the shift halves, leaving magnitude * inverse; the category's dead-zone
    // offset and the low-bit term are added before the final shift by 13.
    Word32 acc = L_shr(L_mult(magnitude, step.inverse), 1);
    Word16 low = static_cast<Word16>(L_mult(magnitude, step.lowBits));
    low = static_cast<Word16>(L_shr(low, 1));
    low = static_cast<Word16>(L_add(low, tables::int_dead_zone_low_bits[category]));
    low = static_cast<Word16>(L_shr(low, 2));
    acc = L_add(acc, tables::int_dead_zone[category]);
    acc = L_add(acc, low);
    return extract_l(L_shr(acc, 13));
}

Word16 CodeIfCoded(int category, Word16 powerIndex, const Word16* coefs, RegionCode& code)
{
    // Regions of the last category send nothing and cost 0 bits.
    if (category >= NumCategories - 1) {
        code.bitCount = 0;
        return 0;
    }
    CodeRegion(category, powerIndex, coefs, code);
    return code.bitCount;
}

} // namespace

void AdjustLoudRegions(Word16* powerIndex, Word16* coefs, int regions)
{
    for (int region = 0; region < regions; ++region) {
        // n is the number of halvings. Index 44 gives n = 2 and ends at 40; index 41 gives n = 1
        // and ends at 39; 40 or less is left as it is.
        const Word16 n = shr(sub(powerIndex[region], 39), 1);
        if (n <= 0)
            continue;
        Word16* values = coefs + region * RegionSize;
        for (int i = 0; i < RegionSize; ++i) {
            Word32 acc = L_add(L_shl(values[i], 16), 32768);
            values[i] = extract_l(L_shr(L_shr(acc, n), 16));
        }
        // Two index steps per halving, the same rate that magShift uses, keep the index matched to
        // the scaled values.
        powerIndex[region] = sub(powerIndex[region], shl(n, 1));
    }
}

void CodeRegion(int category, Word16 powerIndex, const Word16* coefs, RegionCode& code)
{
    const int dimension = tables::vector_dimension[category];
    const int vectors = tables::number_of_vectors[category];
    const Word16 maxBin = tables::max_bin[category];
    const Word16 base = add(maxBin, 1);
    const Step step = StepFor(category, powerIndex);
    RegionWriter writer(code);
    // Each vector becomes one base max_bin + 1 number with its first value most significant, which
    // is the order IndexToMagnitudes reads back.
    for (int n = 0; n < vectors; ++n) {
        Word16 index = 0;
        Word16 signs = 0;
        Word16 nonZero = 0;
        for (int j = 0; j < dimension; ++j, ++coefs) {
            Word16 k = QuantizeValue(abs_s(*coefs), step, category);
            if (k != 0) {
                nonZero = add(nonZero, 1);
                // Each nonzero value adds one sign bit, set for positive. A value clamped to
                // maxBin still counts as nonzero.
                signs = shl(signs, 1);
                if (*coefs > 0)
                    signs = add(signs, 1);
                if (k > maxBin)
                    k = maxBin;
            }
            // L_mult doubles and the shift halves, giving index * base + k.
            index = add(extract_l(L_shr(L_mult(index, base), 1)), k);
        }
        // The code is the table entry's length plus one bit per sign, with the sign bits appended
        // below the table code.
        const Word16 bits = add(BitCountTables[category][index], nonZero);
        const std::uint32_t value = (static_cast<std::uint32_t>(CodeTables[category][index]) << nonZero)
            + static_cast<std::uint32_t>(static_cast<std::uint16_t>(signs));
        writer.Put(value, bits);
    }
}

Word16 QuantizeRegions(Word16 availableBits, const CodecMode& mode, const Word16* coefs, const Word16* powerIndex,
    Categorization& categorization, RegionCode* codes)
{
    Word16* categories = categorization.categories;
    const Word16* balances = categorization.balances;
    const auto recode = [&](int region) {
        return CodeIfCoded(categories[region], powerIndex[region], coefs + region * RegionSize, codes[region]);
    };

    // The search starts in the middle of the control range with that many balance regions raised;
    // for example, 16 possibilities give control 7, with balances 0 .. 6 raised.
    Word16 control = 0;
    for (; control < mode.controlPossibilities / 2 - 1; ++control)
        categories[balances[control]] = add(categories[balances[control]], 1);

    Word16 total = 0;
    // Every region is coded once up front, after which each step codes only the one region that
    // changed.
    for (int region = 0; region < mode.regions; ++region)
        total = add(total, recode(region));

    // Too few bits used: give regions back their lower categories.
    while (total < availableBits && control > 0) {
        // Lowering undoes the latest raise first. If that overshoots the budget, the next loop
        // raises the same region again.
        --control;
        const int region = balances[control];
        categories[region] = sub(categories[region], 1);
        total = sub(total, codes[region].bitCount);
        total = add(total, recode(region));
    }
    // Too many bits: raise categories until they fit or the control runs out.
    while (total > availableBits && control < mode.controlPossibilities - 1) {
        // At control controlPossibilities - 1 the total can still exceed availableBits; the packer
        // then drops the bits past the end of the frame.
        const int region = balances[control];
        categories[region] = add(categories[region], 1);
        total = sub(total, codes[region].bitCount);
        total = add(total, recode(region));
        ++control;
    }
    // This is the number of balance regions raised, counted from the start of the list, which
    // DecodeFrame applies in the same order.
    return control;
}

} // namespace n6sbc
