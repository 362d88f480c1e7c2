/*
 * Builds containers with VdiskWriter and checks that TEncryptor_VDisk gives the payload back, from
 * memory or from a file, or refuses it. The tests rely on this layout: an 8-byte signature, a
 * length word at 8, a 1024-byte pad at 12, a mask word at 1036, a trailer length at 1044 and a
 * file sum at 1048. The payload starts at 1052 and the trailer follows it. Header words are stored
 * XORed with the mask, and payload bytes past 1024 reuse the pad from its start. Damaged sums or
 * sizes make both calls return false and leave output and LastError as they were, while a foreign
 * signature or version sets LastError.
 */
#include "core/Vdisk_encryptor.h"
#include "tests/support/TempDir.h"
#include "tools/datapack/VdiskWriter.h"

#include <gtest/gtest.h>

namespace {

// Repeats the alphabet, so byte i is 'a' + i % 26; for example byte 1024 is 'k' because 1024 % 26
// is 10.
std::string Payload(size_t size)
{
    std::string text(size, '\0');
    for (size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>('a' + i % 26);
    return text;
}

// XORs bit 4 (0x10) of one byte, which breaks any sum covering it but keeps the container size.
void FlipBit(std::string& bytes, size_t offset)
{
    bytes[offset] = static_cast<char>(bytes[offset] ^ 0x10);
}

} // namespace

TEST(VdiskEncryptor, RoundTripsPayloadsOfEverySize)
{
    // The sizes straddle the 1024-byte pad length, including the empty payload and one byte past a
    // full pad.
    for (const size_t size : {size_t(0), size_t(1), size_t(1023), size_t(1024), size_t(1025), size_t(5000)}) {
        // The constructor value is derived from the size, so each case builds from a different
        // one.
        VdiskWriter writer(static_cast<std::uint32_t>(size + 7));
        // Odd sizes get a seven-byte trailer and even sizes none, so both paths are covered.
        writer.Trailer = size % 2 ? "trailer" : "";
        const std::string container = writer.Write(Payload(size));
        // The 1052-byte header, then the payload, then the trailer: 1025 bytes with "trailer"
        // gives 2084.
        ASSERT_EQ(container.size(), 1052 + size + writer.Trailer.size());
        // Preset so the check below proves that Decrypt replaces the output.
        std::string output = "old";
        TEncryptor_VDisk reader;
        EXPECT_TRUE(reader.Decrypt(container, output)) << size;
        EXPECT_EQ(output, Payload(size)) << size;
        // A success leaves LastError empty on a fresh reader.
        EXPECT_EQ(reader.LastError, "");
        twtest::TempDir dir;
        // Writes the same container to disk to check that DecryptFile gives the same result.
        twtest::WriteFileBytes(dir / "c.exm", container);
        output = "old";
        EXPECT_TRUE(reader.DecryptFile((dir / "c.exm").string(), output)) << size;
        EXPECT_EQ(output, Payload(size)) << size;
    }
}

TEST(VdiskEncryptor, WrapsThePadAroundLongPayloads)
{
    const VdiskWriter writer;
    const std::string container = writer.Write(Payload(1025));
    // Payload byte 1024 sits at 1052 + 1024, and XORed with the first pad byte at offset 12 it
    // gives back 'k', so the pad starts over after 1024 bytes.
    EXPECT_EQ(static_cast<char>(container[1052 + 1024] ^ container[12]), Payload(1025)[1024]);
    std::string output;
    ASSERT_TRUE(TEncryptor_VDisk().Decrypt(container, output));
    EXPECT_EQ(output[1024], 'a' + 1024 % 26);
}

TEST(VdiskEncryptor, RejectsDamagedContainersSilentlyAndKeepsTheOutput)
{
    VdiskWriter writer;
    writer.Trailer = "1234567";
    // A 3000-byte payload with a 7-byte trailer gives a 4059-byte container, and each case alters
    // it in one way.
    const std::string good = writer.Write(Payload(3000));
    struct Case {
        const char* what;
        std::string container;
    };
    // The first three cases change the size; 1051 bytes is one short of the header itself.
    std::vector<Case> cases = {
        {"short", good.substr(0, 1051)},
        {"one byte missing", good.substr(0, good.size() - 1)},
        {"one byte more", good + "x"},
        {"trailer bit", good},
        {"payload bit", good},
        {"payload tail bit", good},
        {"pad bit", good},
        {"file sum", good},
    };
    // good.size() - 2 falls in the trailer, 1062 and 3552 in the payload, 17 in the pad and 1048
    // in the file sum.
    FlipBit(cases[3].container, good.size() - 2);
    FlipBit(cases[4].container, 1052 + 10);
    FlipBit(cases[5].container, 1052 + 2500);
    FlipBit(cases[6].container, 12 + 5);
    FlipBit(cases[7].container, 1048);
    twtest::TempDir dir;
    for (const auto& c : cases) {
        TEncryptor_VDisk reader;
        // The preset values show that damage is reported only by the return value, unlike the
        // signature and version errors below.
        reader.LastError = "earlier";
        std::string output = "kept";
        EXPECT_FALSE(reader.Decrypt(c.container, output)) << c.what;
        twtest::WriteFileBytes(dir / "c.exm", c.container);
        EXPECT_FALSE(reader.DecryptFile((dir / "c.exm").string(), output)) << c.what;
        // The output must survive both the in-memory call and the file call.
        EXPECT_EQ(output, "kept") << c.what;
        EXPECT_EQ(reader.LastError, "earlier") << c.what;
    }
}

TEST(VdiskEncryptor, PayloadSumMustEqualTheMaskWord)
{
    // One payload byte up and one trailer byte down keep the file sum but not the payload sum.
    VdiskWriter writer;
    writer.Trailer = "zz";
    std::string container = writer.Write(Payload(100));
    // Skips 0xFF bytes, because adding one wraps them to 0, a change of -255 rather than +1, and
    // the trailer's -1 would no longer balance the file sum.
    size_t i = 1052;
    while (static_cast<unsigned char>(container[i]) == 0xFF)
        ++i;
    container[i] = static_cast<char>(container[i] + 1);
    container[container.size() - 1] = 'y';
    std::string output;
    EXPECT_FALSE(TEncryptor_VDisk().Decrypt(container, output));
}

TEST(VdiskEncryptor, ReportsAForeignSignature)
{
    struct Case {
        std::string signature;
        std::string expected;
    };
    // Each signature is exactly 8 bytes, and the message quotes it up to its first zero byte, so
    // an all-zero signature leaves the text after the colon empty.
    const Case cases[] = {
        {std::string("VDSK.V6", 8), "unknow encryption format : VDSK.V6"},
        {std::string("XML\0\0\0\0\0", 8), "unknow encryption format : XML"},
        {std::string("\0\0\0\0\0\0\0\0", 8), "unknow encryption format : "},
    };
    for (const auto& c : cases) {
        VdiskWriter writer;
        writer.Signature = c.signature;
        std::string output;
        TEncryptor_VDisk reader;
        EXPECT_FALSE(reader.Decrypt(writer.Write("x"), output));
        EXPECT_EQ(reader.LastError, c.expected);
    }
}

TEST(VdiskEncryptor, SignatureWithoutZeroByteRunsToTheFirstZeroOfTheHeader)
{
    VdiskWriter writer;
    // Eight bytes with no zero, so the quoted text runs on past offset 7 into the header.
    writer.Signature = "VDSK.V5X";
    writer.Pad.assign(1024, 'p');
    // Puts a zero at offset 15 inside the all-'p' pad.
    writer.Pad[3] = '\0';
    std::string container = writer.Write("");
    TEncryptor_VDisk reader;
    std::string output;
    EXPECT_FALSE(reader.Decrypt(container, output));
    // Empty payload: the mask is 0, so the words at 8..11 are the length 0.
    EXPECT_EQ(reader.LastError, "unknow encryption format : VDSK.V5X");
    // Byte 8 is now 'L' while bytes 9 to 11 stay zero, so the quote grows by exactly one
    // character.
    container[8] = 'L';
    EXPECT_FALSE(reader.Decrypt(container, output));
    EXPECT_EQ(reader.LastError, "unknow encryption format : VDSK.V5XL");
}

TEST(VdiskEncryptor, RejectsAnotherVersionEvenWithRightSums)
{
    VdiskWriter writer;
    // The writer still computes matching sums, so only the version check can refuse this
    // container.
    writer.Version = 4;
    TEncryptor_VDisk reader;
    std::string output;
    EXPECT_FALSE(reader.Decrypt(writer.Write("payload"), output));
    EXPECT_EQ(reader.LastError, "fmt-version mismatched of vdsk!");
}

TEST(VdiskEncryptor, EmptyContainerOfHeaderSize)
{
    const std::string container = VdiskWriter().Write("");
    // 1052 header bytes plus an empty payload and an empty trailer.
    ASSERT_EQ(container.size(), 1052u);
    std::string output = "old";
    // Even with nothing to copy, a success replaces the preset output with the empty string.
    EXPECT_TRUE(TEncryptor_VDisk().Decrypt(container, output));
    EXPECT_EQ(output, "");
}

TEST(VdiskEncryptor, LengthsThatWouldWrapAreRejected)
{
    // A length word that, added to the trailer length, wraps 32 bits to the real size.
    VdiskWriter writer;
    writer.Trailer = "tt";
    std::string container = writer.Write("abc");
    // The mask is the payload sum, here 'a' + 'b' + 'c' = 294 = 0x126, so its two low bytes are
    // enough.
    const auto mask = static_cast<std::uint32_t>(static_cast<unsigned char>(container[1036])) |
        static_cast<std::uint32_t>(static_cast<unsigned char>(container[1037])) << 8;
    // 0xFFFFF002 plus 0x1003 is 0x100000005, which wraps to 5: the real payload of 3 plus the
    // trailer of 2. The reader has to refuse a total that matches only after wrapping.
    const std::uint32_t bogusTrailer = (2u + 0x100000000ull - 0x1000u) & 0xFFFFFFFFu;
    const std::uint32_t bogusLength = 3u + 0x1000u;
    // Stores a word little-endian after XOR with the mask, the way the header keeps its words.
    auto put = [&](size_t offset, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            container[offset + i] = static_cast<char>(((value ^ mask) >> (8 * i)) & 0xFF);
    };
    // The length word goes at 8 and the trailer length at 1044.
    put(8, bogusLength);
    put(1044, bogusTrailer);
    std::string output;
    EXPECT_FALSE(TEncryptor_VDisk().Decrypt(container, output));
}

TEST(VdiskEncryptor, DecryptFileReadsThroughThePathResolver)
{
    twtest::TempDir dir;
    std::filesystem::create_directories(dir / "Sys" / "xml");
    twtest::WriteFileBytes(dir / "Sys" / "xml" / "a.exm", VdiskWriter().Write("<a/>"));
    TEncryptor_VDisk reader;
    std::string output;
    // The file exists as Sys/xml/a.exm but is asked for in upper case with backslashes, and it
    // still resolves.
    EXPECT_TRUE(reader.DecryptFile((dir.Path() / "SYS\\XML\\A.EXM").string(), output));
    EXPECT_EQ(output, "<a/>");
    reader.LastError = "earlier";
    output = "kept";
    // A missing file only returns false; output and LastError are left untouched.
    EXPECT_FALSE(reader.DecryptFile((dir.Path() / "missing.exm").string(), output));
    EXPECT_EQ(output, "kept");
    EXPECT_EQ(reader.LastError, "earlier");
}
