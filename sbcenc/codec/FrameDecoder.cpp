/*
 * Decodes one frame into coefficients. The frame is read in this order: the envelope, controlBits
 * of control value, then the region codes. Categorize runs again on the envelope and the bits left
 * after the control, and the control value says how many of the listed balance regions are raised
 * by one category, as QuantizeRegions left them. Regions are decoded in order through one reader
 * and one RandomState. Once bits run out inside a region, that region and every later one become
 * noise of the last category. Coefficients past the coded ones are set to 0.
 */
#include "sbcenc/codec/FrameDecoder.h"

#include "sbcenc/SbcTables.h"
#include "sbcenc/codec/Categorizer.h"
#include "sbcenc/codec/EnvelopeDecoder.h"

#include <algorithm>

namespace n6sbc {

using namespace op;

namespace {

// Indexed by category; only categories below NumCategories - 1 reach it.
const Word16 (*const DecoderTrees[])[2] = {tables::mlt_decoder_tree_category_0, tables::mlt_decoder_tree_category_1,
    tables::mlt_decoder_tree_category_2, tables::mlt_decoder_tree_category_3, tables::mlt_decoder_tree_category_4,
    tables::mlt_decoder_tree_category_5, tables::mlt_decoder_tree_category_6};

// Sizes the magnitude buffer for the longest vector.
constexpr int MaxVectorDimension = 5;

// Splits a vector index into its quantised magnitudes; returns how many are not 0.
int IndexToMagnitudes(Word16 index, Word16* magnitudes, int category)
{
    // The index is read as digits in base max_bin + 1, the last digit first, with mult by the
    // inverse standing in for division. With base 14, index 31 gives 3 last, then 2, then zeros.
    const Word16 base = add(tables::max_bin[category], 1);
    const Word16 inverse = tables::max_bin_plus_one_inverse[category];
    int nonZero = 0;
    for (int j = tables::vector_dimension[category] - 1; j >= 0; --j) {
        const Word16 q = mult(index, inverse);
        magnitudes[j] = sub(index, extract_l(L_mult0(q, base)));
        index = q;
        if (magnitudes[j] != 0)
            ++nonZero;
    }
    return nonZero;
}

// Fills the zero coefficients of a region (or all of them) with +-fill by random bits.
void NoiseFill(Word16* values, Word16 deviation, int category, RandomState& random, bool onlyZeros)
{
    // noise_fill_factor is indexed from category 5, so only categories 5 and above may call this.
    const Word16 fill = mult(deviation, tables::noise_fill_factor[category - 5]);
    for (int half = 0; half < 2; ++half) {
        // Each half-region takes one random word and uses one bit per value it fills; skipped
        // nonzero values use no bit. A 0 bit gives -fill.
        Word16 bits = random.Next();
        for (int j = 0; j < RegionSize / 2; ++j, ++values) {
            if (onlyZeros && *values != 0)
                continue;
            *values = (bits & 1) == 0 ? negate(fill) : fill;
            bits = shr(bits, 1);
        }
    }
}

class RegionDecoder {
public:
    RegionDecoder(BitReader& reader, RandomState& random) : reader_(reader), random_(random) {}

    // Decodes one region; false when the frame's bits ran out inside it.
    bool Decode(int category, Word16 deviation, Word16* values)
    {
        const int dimension = tables::vector_dimension[category];
        for (int n = 0; n < tables::number_of_vectors[category]; ++n) {
            Word16 index = 0;
            // Each vector is read as a tree index, then one sign bit for each nonzero magnitude,
            // then its values.
            if (!ReadIndex(DecoderTrees[category], index))
                return false;
            Word16 magnitudes[MaxVectorDimension];
            const int signCount = IndexToMagnitudes(index, magnitudes, category);
            // Checked before reading the signs, so a frame that runs short leaves the region
            // marked as failed.
            if (sub(reader_.bitsLeft, static_cast<Word16>(signCount)) < 0)
                return false;
            Word16 signs = 0;
            for (int j = 0; j < signCount; ++j) {
                signs = add(shl(signs, 1), reader_.NextBit());
                reader_.bitsLeft = sub(reader_.bitsLeft, 1);
            }
            // The first sign bit read belongs to the first nonzero value, so the mask starts at
            // the highest bit read; a set bit keeps the value positive, matching the encoder.
            Word16 bit = signCount > 0 ? shl(1, static_cast<Word16>(signCount - 1)) : Word16{0};
            for (int j = 0; j < dimension; ++j) {
                // The mask moves on only past values that come out nonzero.
                Word16 value = extract_l(L_shr(L_mult0(deviation, tables::mlt_quant_centroid[category][magnitudes[j]]), 12));
                if (value != 0) {
                    if ((signs & bit) == 0)
                        value = negate(value);
                    bit = shr(bit, 1);
                }
                *values++ = value;
            }
        }
        return true;
    }

private:
    bool ReadIndex(const Word16 (*tree)[2], Word16& index)
    {
        Word16 node = 0;
        do {
            // Checked before each bit, so a damaged tree walk cannot read past the frame's budget.
            if (reader_.bitsLeft <= 0)
                return false;
            node = tree[node][reader_.NextBit()];
            reader_.bitsLeft = sub(reader_.bitsLeft, 1);
        } while (node > 0);
        index = negate(node);
        return true;
    }

    BitReader& reader_;
    RandomState& random_;
};

void DecodeRegions(BitReader& reader, RandomState& random, int regions, const Word16* deviation, Word16* categories,
    Word16* coefs)
{
    RegionDecoder decoder(reader, random);
    bool ranOut = false;
    for (int region = 0; region < regions; ++region) {
        Word16* values = coefs + region * RegionSize;
        // Categories above the last only come from damaged frames.
        int category = std::min<int>(categories[region], NumCategories - 1);
        // Regions of the last category are never decoded, and no region is decoded after the bits
        // ran out.
        if (category < NumCategories - 1 && !ranOut && !decoder.Decode(category, deviation[region], values)) {
            // Out of bits: this region and all later ones are noise only.
            ranOut = true;
            // Later regions are marked with the last category as well.
            std::fill(categories + region + 1, categories + regions, Word16{NumCategories - 1});
        }
        if (ranOut)
            category = NumCategories - 1;
        // Categories 5 and 6 fill only the zeros between their decoded values; the last category
        // replaces the whole region with noise.
        if (category == 5 || category == 6)
            NoiseFill(values, deviation[region], category, random, true);
        else if (category == NumCategories - 1)
            NoiseFill(values, deviation[region], category, random, false);
    }
    if (ranOut)
        reader.bitsLeft = sub(reader.bitsLeft, 1);
}

} // namespace

void DecodeFrame(BitReader& reader, RandomState& random, int regions, Word16* coefs, Word16& magShift)
{
    const CodecMode& mode = ModeForRegions(regions);
    DecodedEnvelope envelope;
    DecodeEnvelope(reader, regions, envelope);
    magShift = envelope.magShift;

    // The control value is read most significant bit first.
    Word16 control = 0;
    for (int i = 0; i < mode.controlBits; ++i)
        control = add(shl(control, 1), reader.NextBit());
    reader.bitsLeft = sub(reader.bitsLeft, static_cast<Word16>(mode.controlBits));

    Categorization categorization;
    Categorize(reader.bitsLeft, mode, envelope.powerIndex, categorization);
    // Raising the first control balance regions reproduces the categories the encoder coded with.
    for (int i = 0; i < control; ++i)
        categorization.categories[categorization.balances[i]] =
            add(categorization.categories[categorization.balances[i]], 1);

    DecodeRegions(reader, random, regions, envelope.deviation, categorization.categories, coefs);
    // The region loop leaves these coefficients untouched, so they are cleared here.
    std::fill(coefs + mode.CodedCoefficients(), coefs + mode.frameLength, Word16{0});
}

} // namespace n6sbc
