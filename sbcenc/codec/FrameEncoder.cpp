/*
 * Encodes one frame into code words. It computes the envelope, categorises from the bits left
 * after the envelope and the control, and quantises the regions with a control value chosen to fit
 * that budget. It then packs the envelope codes, the control and the region codes, in the order
 * the decoder reads them.
 */
#include "sbcenc/codec/FrameEncoder.h"

#include "sbcenc/codec/CodecMode.h"
#include "sbcenc/codec/Envelope.h"
#include "sbcenc/codec/FramePacker.h"
#include "sbcenc/codec/VectorQuantizer.h"

namespace n6sbc {

using namespace op;

namespace {

// Region codes are left-aligned in 32-bit words. A 40-bit code puts all of word 0, then the top 8
// bits of word 1 (shifted right by 24).
void PutRegion(FramePacker& packer, const RegionCode& code)
{
    int left = code.bitCount;
    for (int word = 0; left > 0; ++word) {
        const int count = left < 32 ? left : 32;
        packer.Put(code.words[word] >> (32 - count), count);
        left -= count;
    }
}

} // namespace

void EncodeFrame(int bitsPerFrame, int regions, Word16* coefs, Word16 magShift, Word16* words)
{
    const CodecMode& mode = ModeForRegions(regions);
    Envelope envelope;
    ComputeEnvelope(coefs, magShift, regions, envelope);

    // The region codes may use only what the envelope and the control leave of the frame.
    const Word16 availableBits =
        sub(sub(static_cast<Word16>(bitsPerFrame), envelope.totalBits), static_cast<Word16>(mode.controlBits));
    Categorization categorization;
    Categorize(availableBits, mode, envelope.powerIndex, categorization);

    // Categorize needs the raw indices, so the offset that makes them table indices (24 + 2 *
    // magShift, as in the decoder) is added only afterwards.
    const Word16 offset = add(shl(magShift, 1), RegionPowerNegatives);
    for (int region = 0; region < regions; ++region)
        envelope.powerIndex[region] = add(envelope.powerIndex[region], offset);
    AdjustLoudRegions(envelope.powerIndex, coefs, regions);

    RegionCode codes[MaxRegions];
    const Word16 control = QuantizeRegions(availableBits, mode, coefs, envelope.powerIndex, categorization, codes);

    FramePacker packer(words, bitsPerFrame);
    for (int region = 0; region < regions; ++region)
        packer.Put(envelope.code[region], envelope.codeBits[region]);
    packer.Put(static_cast<std::uint16_t>(control), mode.controlBits);
    // Stops once the frame is full; any bits past the end are dropped by the packer.
    for (int region = 0; region < regions && !packer.Full(); ++region)
        PutRegion(packer, codes[region]);
    // Fills the rest of the frame with 1 bits.
    packer.Finish();
}

} // namespace n6sbc
