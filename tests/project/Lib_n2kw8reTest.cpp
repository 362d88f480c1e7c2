/*
 * Checks how TLib_8Re turns a composed chip image into an output file, and how that changes the
 * input. The fixture's Run writes the image into a TLargeFile, calls TransformImage with a mode,
 * then reads back both the altered input and the written file. The tests compare the output's
 * length and its 16-byte header, the mode stamp bytes, and the lead fill that follows the lead
 * data. Code bytes from kLead onward must map back to the image through the local Unscramble
 * helper. On failure the result must be 8 and the destination file must be left untouched.
 */
#include "project/Lib_n2kw8re.h"

#include "core/Largefile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Offset where code bytes start; every code check loops from here, and everything before it is the
// lead block.
constexpr std::size_t kLead = 2048;

// A composed image as the builder makes it: lead block 0xFF but byte 2046 = 0xBD, then code
// bytes that end in 0xFF, as a quiet PCM16 sound may.
Bytes ComposedImage(std::size_t size)
{
    Bytes image(size, 0xFF);
    // The tests expect 0x3D here after a run, which is this byte with its top bit clear.
    image[2046] = 0xBD;
    // Stops two bytes short, so the image's last two bytes stay 0xFF. Example: i = 2048 gives
    // 14339, whose low byte is 0x03.
    for (std::size_t i = kLead; i + 2 < size; ++i)
        image[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return image;
}

// Inverts the scrambling the tests expect. When mode bit 0 is clear, bits are first put back
// through the even- or odd-offset order table. The result is then XORed with the low byte of the
// complement of mode bits 1 to 7.
std::uint8_t Unscramble(std::uint8_t value, std::size_t offset, std::uint16_t mode)
{
    std::uint8_t v = value;
    if ((mode & 1) == 0) {
        // The offset's parity picks the table, so neighbouring bytes are reordered differently.
        const auto& order = offset % 2 == 0 ? TLib_8Re::EvenBitOrder : TLib_8Re::OddBitOrder;
        v = 0;
        // Bit `bit` of the result is set when bit order[bit] of the stored byte is set.
        for (std::size_t bit = 0; bit < 8; ++bit)
            if (value & (1u << order[bit]))
                v = static_cast<std::uint8_t>(v | (1u << bit));
    }
    // The cast keeps only the low byte of the complement. Mode 0x00A5 gives 0x52, so the XOR is
    // with 0xAD. Mode 0xFFFE gives 0x7F, so the XOR is with 0x80.
    return static_cast<std::uint8_t>(v ^ ~((mode >> 1) & 0x7F));
}

// One TLib_8Re serves every Run in a test. `input` holds the altered input of the latest Run only.
class Lib8Re : public ::testing::Test {
protected:
    // Transforms the bytes, keeping the changed input in `input`; the output's bytes.
    Bytes Run(const Bytes& image, std::uint16_t mode = TLib_8Re::Mode)
    {
        TLargeFile in(false);
        in.Write(image.data(), static_cast<std::int32_t>(image.size()));
        lib.TransformImage(in, path.string(), mode);
        // Sized to the image, so tests can compare it with the image byte for byte.
        input.assign(image.size(), 0);
        // Rewinds so ReadFully reads from the image's first byte, wherever the write and the
        // transform left the position.
        in.SetPosition(0);
        in.ReadFully(input.data(), static_cast<std::int32_t>(input.size()));
        // The file TransformImage wrote at `path`. Each Run overwrites it.
        const std::string bytes = twtest::ReadFileBytes(path);
        return Bytes(bytes.begin(), bytes.end());
    }

    twtest::SandboxEnv sandbox;
    twtest::TempDir folder;
    std::filesystem::path path = folder / "demo.spi.bin";
    TLib_8Re lib;
    Bytes input;
};

// Tiny, under 4 KB (the pulse program's 2446 bytes among them), whole kilobytes and just above.
constexpr std::size_t kImageSizes[] = {2049, 2100, 2446, 3000, 3072, 4096, 4097, 5000, 5120, 5121};

TEST_F(Lib8Re, OutputIsAsLongAsTheImage)
{
    // The output is not padded to whole kilobytes. Sizes such as 2049 and 5121 must come out
    // unchanged.
    for (const std::size_t size : kImageSizes)
        EXPECT_EQ(Run(ComposedImage(size)).size(), size) << size;
}

TEST_F(Lib8Re, HeaderModeBitsAndTheLastLeadBytes)
{
    const Bytes out = Run(ComposedImage(5000));
    // A leading 3, the seven characters N2KW8Re, a zero, then 1, 2, 3 and four zero bytes.
    const Bytes header = {3, 'N', '2', 'K', 'W', '8', 'R', 'e', 0, 1, 2, 3, 0, 0, 0, 0};
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 16), header);
    // Each stamp byte carries one bit of the mode in its low bit; its other seven bits must be
    // zero.
    for (std::size_t j = 0; j < TLib_8Re::ModeStamps.size(); ++j) {
        const std::uint8_t byte = out[TLib_8Re::ModeStamps[j]];
        EXPECT_EQ(byte & 1, (TLib_8Re::Mode >> j) & 1) << j;
        EXPECT_EQ(byte & 0xFE, 0) << j;
    }
    // Byte 2046 is written with its top bit cleared (0xBD becomes 0x3D), while 2047 keeps 0xFF.
    EXPECT_EQ(out[2046], 0x3D);
    EXPECT_EQ(out[2047], 0xFF);
}

TEST_F(Lib8Re, CodeUnscramblesToTheImageUpToItsLastByte)
{
    // The default mode is tested along with two others. 0x00A5 has bit 0 set, so no bit reordering
    // happens. 0xFFFE has bit 0 clear, so bits are reordered and then XORed with 0x80.
    for (const std::uint16_t mode : {TLib_8Re::Mode, std::uint16_t{0x00A5}, std::uint16_t{0xFFFE}}) {
        for (const std::size_t size : kImageSizes) {
            const Bytes image = ComposedImage(size);
            const Bytes out = Run(image, mode);
            // Includes the two trailing 0xFF bytes. ASSERT stops at the first mismatch, so a wrong
            // mode does not flood the log.
            for (std::size_t i = kLead; i < image.size(); ++i)
                ASSERT_EQ(Unscramble(out[i], i, mode), image[i]) << "mode " << mode << " offset " << i;
        }
    }
}

TEST_F(Lib8Re, OnlyTheLeadTailOfTheInputChanges)
{
    const Bytes image = ComposedImage(5000);
    Run(image);
    Bytes expected = image;
    // Only byte 2046 of the input differs from the image after a run.
    expected[2046] = 0x3D;
    EXPECT_EQ(input, expected);

    Bytes data = ComposedImage(5000);
    // Fills 2000..2046 with 0x80 to see which part of the lead's tail the transform overwrites.
    for (std::size_t i = 2000; i <= 2046; ++i)
        data[i] = 0x80;
    Run(data);
    // Bytes before 2016 keep their value, 2016..2045 become 0xFF, and 2046 loses its top bit (0x80
    // becomes 0x00).
    for (std::size_t i = 2000; i < 2016; ++i)
        EXPECT_EQ(input[i], 0x80) << i;
    for (std::size_t i = 2016; i < 2046; ++i)
        EXPECT_EQ(input[i], 0xFF) << i;
    EXPECT_EQ(input[2046], 0x00);
}

// Odd h: in[p] XOR h; even h: in[p] + h + offset; p runs from 2046 and wraps at the image's end.
void ExpectLeadFill(const Bytes& in, const Bytes& out, std::size_t from)
{
    // Walks the altered input from offset 2046 and wraps back to 2046 at its end. Example: at h =
    // 32 (even), expected = in[2046] + 32 + LeadFillOffset; at h = 33 (odd), expected = in[2047]
    // XOR 33.
    std::size_t p = 2046;
    for (std::size_t h = from; h < 2046; ++h) {
        // Only h's low byte is used; h = 300 gives 44.
        const auto low = static_cast<std::uint8_t>(h);
        // The cast wraps the even-offset sum modulo 256.
        const auto expected = h % 2 ? static_cast<std::uint8_t>(in[p] ^ low) : static_cast<std::uint8_t>(in[p] + low + TLib_8Re::LeadFillOffset);
        ASSERT_EQ(out[h], expected) << "offset " << h;
        if (++p == in.size())
            p = 2046;
    }
}

TEST_F(Lib8Re, LeadFillCoversTheLeadBlockAfterItsData)
{
    for (const std::size_t size : kImageSizes) {
        SCOPED_TRACE(size);
        const Bytes out = Run(ComposedImage(size));
        // Plain composed images have no lead data past offset 31, so the fill is checked from 32.
        ExpectLeadFill(input, out, 32);
    }

    Bytes image = ComposedImage(5000);
    for (std::size_t i = 32; i < 100; ++i)
        image[i] = static_cast<std::uint8_t>(i);
    image[2020] = 0x11; // cleared before the lead end is sought
    const Bytes out = Run(image);
    // Bytes 32..99 carry data and are copied unchanged; the fill starts right after them, at 100.
    EXPECT_EQ(Bytes(out.begin() + 32, out.begin() + 100), Bytes(image.begin() + 32, image.begin() + 100));
    ExpectLeadFill(input, out, 100);
}

TEST_F(Lib8Re, SameImageGivesTheSameFile)
{
    // Both runs use the same fixture and path, so the second overwrites the first. Equal bytes
    // show the output depends only on the image and mode.
    EXPECT_EQ(Run(ComposedImage(6000)), Run(ComposedImage(6000)));
}

TEST_F(Lib8Re, FailureGivesEightAndWritesNothing)
{
    // A file already in place shows that a failed call leaves it as it was.
    twtest::WriteFileBytes(path, "old");
    TLargeFile shortImage(false);
    // Exactly 2048 bytes: a lead block with no code after it.
    const Bytes lead = ComposedImage(2048);
    shortImage.Write(lead.data(), static_cast<std::int32_t>(lead.size()));
    EXPECT_EQ(lib.Transform(shortImage, path.string()), 8);
    EXPECT_FALSE(lib.LastError().empty());
    EXPECT_EQ(twtest::ReadFileBytes(path), "old");

    TLargeFile image(false);
    const Bytes bytes = ComposedImage(5000);
    image.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    const auto missingFolder = folder / "no such folder" / "demo.spi.bin";
    // The destination's folder does not exist. The error text must name the file, and no file may
    // appear.
    EXPECT_EQ(lib.Transform(image, missingFolder.string()), 8);
    EXPECT_NE(lib.LastError().find("demo.spi.bin"), std::string::npos) << lib.LastError();
    EXPECT_FALSE(std::filesystem::exists(missingFolder));

    // The same object succeeds after two failures, and a success leaves LastError empty.
    EXPECT_EQ(lib.Transform(image, path.string()), 0);
    EXPECT_TRUE(lib.LastError().empty());
    EXPECT_EQ(std::filesystem::file_size(path), 5000u);
}

} // namespace
