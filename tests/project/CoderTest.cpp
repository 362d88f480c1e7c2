/*
 * Builds N6 and N2 images end to end through CoderProject and checks them. PerformCheckRules lays
 * out the image and checks sizes; GenerateROM then writes the image and module files and records
 * the MD5 text and checksum. Images are compared with golden hex dumps after masking the version
 * bytes, and single fields are read with LE at fixed offsets. Each test runs PerformCheckRules
 * before GenerateROM or ComposeImage_N2, as Build does. Size failures, save failures and bad
 * option stores are checked through the message callback and error counts.
 */
#include "core/Md5.h"
#include "platform/Version.h"
#include "tests/project/CoderFixture.h"
#include "tests/support/ExceptionText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <string>
#include <vector>

namespace {

using twtest::CoderProject;
using twtest::LE;
using twtest::ReadFileBytes;

const std::string kGolden = std::string(TW_TEST_DATA) + "/project/";

// Values run up from first and wrap modulo 256, so Bytes(3, 0xFE) gives FE FF 00.
std::vector<std::uint8_t> Bytes(std::size_t count, std::uint8_t first)
{
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(first + i);
    return bytes;
}

// The image without the program version in bytes 0 to 3.
std::string MaskedImage(const std::string& path)
{
    std::string bytes = ReadFileBytes(path);
    // A file shorter than four bytes is returned unchanged.
    if (bytes.size() >= 4)
        bytes.replace(0, 4, 4, '\0');
    return bytes;
}

// The coder's checksum, its text and MD5 are those of the image file written.
void ExpectChecksumOfTheImage(const TCoder& coder)
{
    const std::string md5 = FileMD5(coder.ImagePath);
    EXPECT_EQ(coder.Md5Text(), md5);
    // The checksum is DigestChecksum of the MD5 text, and CheckSumText is that value as eight
    // uppercase hex digits.
    EXPECT_EQ(coder.CheckSum(), DigestChecksum(md5));
    char text[16];
    std::snprintf(text, sizeof text, "%08X", DigestChecksum(md5));
    EXPECT_EQ(coder.CheckSumText(), text);
}

// One sentence playing one SBC sound of 10 coded bytes.
struct OneSoundN6 : CoderProject {
    explicit OneSoundN6(const std::string& model = "N6C31KT") : CoderProject(model)
    {
        // Sixteen bytes is a multiple of four, which an N6 module must be (see
        // ModuleSizeNotAMultipleOfFour).
        SetModule(Bytes(16, 0xA0));
        AddSound("a.wav", enc::SBC, Bytes(10, 1));
        AddSentence("<play:a.wav>");
    }
};

TEST(Coder, N6ImageOfOneSentenceAndOneSound)
{
    OneSoundN6 p;
    ASSERT_EQ(p.Build(), 0) << ::testing::PrintToString(p.messages);
    const std::string image = MaskedImage(p.coder.ImagePath);
    // Sections begin at 0x308 and hold the ten coded bytes 01 to 0A, so the image ends at 0x308 +
    // 10 = 0x312.
    ASSERT_EQ(image.size(), 0x312u);
    EXPECT_EQ(twtest::HexDump(image), ReadFileBytes(kGolden + "coder_6101.txt"));

    struct Field {
        std::size_t offset;
        int width;
        std::uint32_t value;
    };
    // Byte 256 counts triggers and 258 counts sounds. Bytes 260 and 262 hold the section and
    // sentence pointer tables' addresses divided by 256: 0x300 gives 3 and 0x200 gives 2. Bytes
    // 0x12 and 0x20 carry the description's defaults 30 and 12 << 4. Gaps such as 0x10C to 0x1FF
    // and from 0x20C hold 0xFF.
    const Field fields[] = {
        {4, 2, 0xAA55},    {254, 2, 0xAA55}, {22, 2, 0x0010},  {256, 2, 1},      {258, 2, 1},
        {260, 2, 0x03},    {262, 2, 0x02},   {264, 4, 0},      {0x12, 1, 30},    {0x20, 1, 12 << 4},
        {0x200, 4, 0x204}, {0x204, 4, 0x46}, {0x208, 4, 0xFFFF}, {0x300, 4, 0x308}, {0x304, 4, 0x312},
        {0x308, 1, 1},     {0x311, 1, 10},   {0x10C, 1, 0xFF}, {0x1FF, 1, 0xFF}, {0x20C, 4, 0xFFFFFFFF},
    };
    for (const Field& field : fields)
        EXPECT_EQ(LE(image, field.offset, field.width), field.value) << "offset " << field.offset;

    const std::string version = ReadFileBytes(p.coder.ImagePath).substr(0, 4);
    EXPECT_EQ(version, std::string({static_cast<char>(platform::VersionMajor), static_cast<char>(platform::VersionMinor),
                                    static_cast<char>(platform::VersionPatch), static_cast<char>(platform::VersionBuild)}))
        << "the program's version, most significant byte first";
    // The module file holds exactly the program module loaded into AppImage.
    EXPECT_EQ(ReadFileBytes(p.coder.ModulePath), std::string(p.project.AppImage.begin(), p.project.AppImage.end()));
    ExpectChecksumOfTheImage(p.coder);
}

TEST(Coder, LayoutLogLines)
{
    OneSoundN6 p;
    ASSERT_EQ(p.coder.PerformCheckRules(), 0);
    // With one sentence and no custom steps, the step tables are empty at 0x200. The single group
    // pointer takes four bytes, the group eight, and the section pointer table one pointer plus
    // its end entry.
    const std::vector<std::string> expected = {
        " header.end = 00010C",     " cst_step_ptrs.begin = 000200", " cst_step_ptrs.end = 000200",
        " cst_steps.begin: 000200", " cst_steps.end: 000200\n\n",    " group_ptrs.begin = 000200",
        " group_ptrs.end = 000204", " groups.begin = 000204",        " groups.end = 00020C",
        " sect_ptrs.begin = 000300", " sect_ptrs.end = 000308",      " sections.begin = 000308",
        "###[ gen ROM ]##################################################################",
    };
    EXPECT_EQ(p.coder.LayoutLog().Lines(), expected);
    EXPECT_EQ(expected.back().size(), 80u);
}

TEST(Coder, N6W40ImageStartsWithTheHeaderAboveTheModuleBase)
{
    OneSoundN6 p("N6W40WN");
    ASSERT_EQ(p.Build(), 0) << ::testing::PrintToString(p.messages);
    const std::string image = MaskedImage(p.coder.ImagePath);
    EXPECT_EQ(twtest::HexDump(image), ReadFileBytes(kGolden + "coder_6201.txt"));
    // Addresses here are 0x10000 higher than in the N6C31KT image, so 0x200 points to 0x10204 and
    // the 16-bit table field at 260 reads 0x103.
    EXPECT_EQ(LE(image, 260), 0x01020103u);
    EXPECT_EQ(LE(image, 22, 2), 0x0110u);
    EXPECT_EQ(LE(image, 0x200), 0x10204u);
    EXPECT_EQ(LE(image, 0x304), 0x10312u);
    // No module file is written for this model.
    EXPECT_FALSE(std::filesystem::exists(p.coder.ModulePath));
    EXPECT_EQ(p.coder.Md5Text(), FileMD5(p.coder.ImagePath));
}

TEST(Coder, N6ImageWithoutSounds)
{
    CoderProject p("N6C8LJV");
    p.SetModule(Bytes(8, 0));
    p.AddSentence("<mute:1>");
    ASSERT_EQ(p.Build(), 0) << ::testing::PrintToString(p.messages);
    const std::string image = MaskedImage(p.coder.ImagePath);
    ASSERT_EQ(image.size(), 0x304u);
    // With no sounds, the section pointer table at 0x300 holds only the end entry, so the image
    // ends at 0x304.
    EXPECT_EQ(LE(image, 258, 2), 0u);
    EXPECT_EQ(LE(image, 260, 2), 3u);
    EXPECT_EQ(LE(image, 0x300), 0u) << "one end entry of 0";
    EXPECT_EQ(p.coder.Layout().End, 0x304);
}

TEST(Coder, FlashSizeCheck)
{
    struct Case {
        std::size_t coded;
        int errors;
        const char* message;
    };
    // Density 1 gives a flash of 65,536 bytes. With sections at 0x308, 0x10000 - 0x308 coded bytes
    // fill it exactly. One byte more overflows by -1, shown in bytes, and 2048 more by -2048,
    // shown as -2.00K.
    const Case cases[] = {
        {0x10000 - 0x308, 0, nullptr},
        {0x10000 - 0x308 + 1, 1,
         "code size is too large for spi flash ! flash( 65,536 bytes ) - code( 65,537 bytes ) = -1 ( -1  Bytes )"},
        {0x10000 - 0x308 + 2048, 1,
         "code size is too large for spi flash ! flash( 65,536 bytes ) - code( 67,584 bytes ) = -2048 ( -2.00K Bytes )"},
    };
    for (const Case& c : cases) {
        CoderProject p("N6C31KT");
        p.SetModule(Bytes(4, 0));
        p.project.SetDensity(1);
        p.AddSound("a.wav", enc::PCM16, std::vector<std::uint8_t>(c.coded, 0x11));
        p.AddSentence("<play:a.wav>");
        EXPECT_EQ(p.coder.PerformCheckRules(), c.errors) << c.coded;
        EXPECT_EQ(p.messages, c.message == nullptr ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    }
}

TEST(Coder, ModuleSizeNotAMultipleOfFour)
{
    CoderProject p("N6C31KT");
    p.SetModule(Bytes(18, 0));
    // The 18-byte module yields two messages, the "4N" notice naming the module path and the ROM
    // size error. LastError keeps the second.
    EXPECT_EQ(p.coder.PerformCheckRules(), 2);
    const std::vector<std::string> expected = {"System Error !\n\n4N module is required : " + p.ModulePath("N6C31KT.01.s0.ROM"),
                                               "System Error ! invalid Program ROM size."};
    EXPECT_EQ(p.messages, expected);
    EXPECT_EQ(p.coder.LastError(), "System Error ! invalid Program ROM size.");
}

TEST(Coder, CodeSizeFollowsTheLayoutAndIsTheProjectsSource)
{
    OneSoundN6 p;
    ASSERT_EQ(p.coder.PerformCheckRules(), 0);
    EXPECT_EQ(p.coder.CalcCodeSize(), 0x312);
    EXPECT_EQ(p.project.GetCodeSize(), 0x312);
    // The project's code size grows by one 4-byte section pointer and 100 data bytes without
    // another PerformCheckRules, so it is computed from the current table.
    p.AddSound("b.wav", enc::SBC, Bytes(100, 0));
    EXPECT_EQ(p.project.GetCodeSize(), 0x312 + 4 + 100);
}

TEST(Coder, CodeSizeWaitsForTheSoundTableLock)
{
    OneSoundN6 p;
    TTwSection& sound = *p.table.GetSection(0);
    p.lock.Enter();
    auto size = std::async(std::launch::async, [&] { return p.coder.CalcCodeSize(); });
    // The encoding thread replaces the coded data while it holds the lock.
    sound.CodedData.SetLength(0);
    sound.CodedData.Write(Bytes(100, 0).data(), 100);
    p.lock.Leave();
    // 0x308 + 100 holds only if CalcCodeSize waited for Leave. Reading without the lock, it could
    // see the first 10 coded bytes and give 0x312.
    EXPECT_EQ(size.get(), 0x308 + 100);
}

// Two library steps of 3 and 2 code words, both used by the project.
void UseTwoCustomSteps(TProjectTW& project)
{
    TCstStepProfile& profile = project.CstStepProfile();
    const auto function = [](const char* name, std::int32_t number, std::vector<std::uint16_t> words) {
        TDObjFunItem item;
        item.Name = name;
        item.IsStep = true;
        item.FunctionNumber = number;
        item.StepName = name;
        item.CodeWords = std::move(words);
        return item;
    };
    profile.Library().FunctionItems() = {function("alpha", 1, {0x1111, 0x2222, 0x3333}), function("beta", 2, {0x4444, 0x5555})};
    profile.Library().ExtractSteps();
    for (const TTwCstStep& step : profile.Library().Steps()) {
        ASSERT_TRUE(profile.CheckLibStep(step)) << profile.ErrorLog().GetText();
        // A used count of one keeps each step in the image.
        profile.FindStep(step.StepName)->UsedCount = 1;
    }
}

TEST(Coder, CustomStepsComeBeforeTheSentenceTable)
{
    OneSoundN6 p;
    UseTwoCustomSteps(p.project);
    ASSERT_EQ(p.Build(), 0) << ::testing::PrintToString(p.messages);
    EXPECT_EQ(p.messages, std::vector<std::string>{});
    const std::string image = MaskedImage(p.coder.ImagePath);
    // Two steps are counted at 264, and their pointer table at 0x200 is marked by 2 at 266. Three
    // pointers, two plus an end, put alpha's six bytes at 0x20C and beta's four at 0x212. That
    // pushes the sentence table to 0x300 and the section table to 0x400, so the image ends at
    // 0x408 + 10.
    EXPECT_EQ(LE(image, 264, 1), 2u);
    EXPECT_EQ(LE(image, 266, 2), 0x02u);
    EXPECT_EQ(LE(image, 262, 2), 0x03u) << "the sentence table follows the steps' code";
    EXPECT_EQ(LE(image, 0x200), 0x20Cu);
    EXPECT_EQ(LE(image, 0x204), 0x212u);
    EXPECT_EQ(LE(image, 0x208), 0x216u);
    EXPECT_EQ(LE(image, 0x20C, 2), 0x1111u);
    EXPECT_EQ(LE(image, 0x214, 2), 0x5555u);
    EXPECT_EQ(LE(image, 0x300), 0x304u);
    EXPECT_EQ(LE(image, 0x400), 0x408u);
    EXPECT_EQ(image.size(), 0x412u);
}

TEST(Coder, ImageCarriesTheLastTriggerWhole)
{
    OneSoundN6 p;
    TTwTriggerTable& triggers = p.project.TriggerTable();
    triggers.SetCount(2);
    triggers.GetTrigger(1)->AddGroup()->SetText("<mute:1>");
    triggers.GetTrigger(1)->AddGroup()->SetText("<mute:2>");
    ASSERT_EQ(p.Build(), 0) << ::testing::PrintToString(p.messages);
    const std::string image = MaskedImage(p.coder.ImagePath);
    EXPECT_EQ(LE(image, 256, 2), 2u);
    // Two group pointers at 0x200 and 0x204 place the first group at 0x208. Both pointers are
    // trigger 1's mute sentences; trigger 0's play sentence is not in the table.
    EXPECT_EQ(LE(image, 0x200), 0x208u) << "placed where it is written";
    EXPECT_EQ(LE(image, 0x204), 0x210u);
    EXPECT_EQ(LE(image, 0x208, 2), 0x80u) << "a mute step";
    EXPECT_EQ(LE(image, 260, 2), 0x03u);
}

TEST(Coder, OtherChipIdsAreNotReady)
{
    TCoder coder;
    // A coder never attached to a project throws from both build steps, but CalcCodeSize returns
    // 0.
    EXPECT_EQ(twtest::ExceptionText([&] { coder.PerformCheckRules(); }), " TCoder::PerformCheckRules() not ready !");
    EXPECT_EQ(twtest::ExceptionText([&] { coder.GenerateROM(); }), " TCoder::GenerateROM() not ready !");
    EXPECT_EQ(coder.CalcCodeSize(), 0);
}

TEST(Coder, OptionErrorsAreCountedAndTheOutputsWrittenAllTheSame)
{
    // The store text has only two fields, so GenerateROM logs "invalid store" but still writes the
    // image and module. The returned count matches the messages.
    const std::string description =
        "<N6C31KT><category><name>power</name><text>Power</text>"
        "<option><name>Bad</name><text>Bad</text><type>int</type><default>1</default><range>0,3</range>"
        "<store>0x20,0x0F</store><order>1</order></option></category></N6C31KT>";
    CoderProject p("N6C31KT", description);
    p.SetModule(Bytes(4, 0));
    p.AddSentence("<mute:1>");
    ASSERT_EQ(p.coder.PerformCheckRules(), 0);
    const int errors = p.coder.GenerateROM();
    EXPECT_GE(errors, 1);
    EXPECT_EQ(errors, static_cast<int>(p.messages.size()));
    EXPECT_NE(std::find(p.messages.begin(), p.messages.end(), "invalid store : 0x20,0x0F"), p.messages.end())
        << ::testing::PrintToString(p.messages);
    EXPECT_TRUE(std::filesystem::exists(p.coder.ImagePath));
    EXPECT_TRUE(std::filesystem::exists(p.coder.ModulePath));
    EXPECT_EQ(p.coder.Md5Text(), FileMD5(p.coder.ImagePath));
}

TEST(Coder, FailedImageSaveIsAnErrorAndLeavesNoChecksum)
{
    OneSoundN6 p;
    ASSERT_EQ(p.Build(), 0);
    ASSERT_FALSE(p.coder.Md5Text().empty());
    // The old image stays where it was; this build could not write its own.
    p.coder.ImagePath = p.Output("");
    ASSERT_EQ(p.coder.PerformCheckRules(), 0);
    EXPECT_EQ(p.coder.GenerateROM(), 1);
    EXPECT_EQ(p.messages, std::vector<std::string>{"Cannot create file \"" + p.Output("") + "\""});
    // A failed save clears the checksum, its text and the MD5 left by the first build.
    EXPECT_EQ(p.coder.CheckSum(), 0u);
    EXPECT_EQ(p.coder.CheckSumText(), "");
    EXPECT_EQ(p.coder.Md5Text(), "");
}

TEST(Coder, GapsHoldOneFixedValueSoTheDigestRepeats)
{
    std::string digests[2];
    for (std::string& digest : digests) {
        OneSoundN6 p;
        ASSERT_EQ(p.Build(), 0);
        // Two separate builds give the same MD5, so every byte the image writes, gaps included, is
        // the same each time.
        digest = p.coder.Md5Text();
    }
    EXPECT_EQ(digests[0], digests[1]);
}

// The N2 image: module with its lead block, 48-byte header, pointer tables, sentences and voices.
struct OneSoundN2 : CoderProject {
    OneSoundN2() : CoderProject("N2KW8Re")
    {
        SetModule(Bytes(16, 0x30));
        project.OutSignal = 3;
        // 0x1FF is the only pin value above one byte.
        project.PinConfig = {1, 2, 3, 4, 5, 6, 7, 0x1FF};
        AddSound("a.wav", enc::AD4, Bytes(6, 0x51));
        AddSound("b.wav", enc::PCM16, Bytes(4, 0x61));
        AddSentence("<play:b.wav><play:a.wav>");
        AddSentence("<mute:0.5>");
    }

    std::string Composed()
    {
        EXPECT_EQ(coder.PerformCheckRules(), 0) << ::testing::PrintToString(messages);
        TLargeFile output(false);
        // ComposeImage_N2 writes the image before the N2 transform; the bytes are read back from
        // position 0.
        coder.ComposeImage_N2(output);
        std::string bytes(static_cast<std::size_t>(output.GetSize()), '\0');
        output.SetPosition(0);
        output.Read(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        return bytes;
    }
};

TEST(Coder, N2ComposedImage)
{
    OneSoundN2 p;
    const std::string image = p.Composed();
    // The N2 header starts at byte 2064, after the 16-byte module and its lead block.
    const std::size_t s = 2064;
    EXPECT_EQ(twtest::HexDump(image.substr(s)), ReadFileBytes(kGolden + "coder_2300.txt"));
    EXPECT_TRUE(std::equal(p.project.AppImage.begin(), p.project.AppImage.end(), image.begin(),
                           [](std::uint8_t a, char b) { return a == static_cast<unsigned char>(b); }))
        << "the module as loaded, byte 2046 included";
    EXPECT_EQ(static_cast<unsigned char>(image[2046]), 0xBD);
    // There are two sentences and two sounds. The sentence pointers start at s + 48, and the
    // section pointers follow after two 4-byte entries at s + 56.
    EXPECT_EQ(LE(image, s + 0, 2), 2u);
    EXPECT_EQ(LE(image, s + 2, 2), 2u);
    EXPECT_EQ(LE(image, s + 4), s + 48);
    EXPECT_EQ(LE(image, s + 8), s + 48 + 8);
    EXPECT_EQ(LE(image, s + 12, 1), 3u) << "DAC off, sleeping, LSB first";
    EXPECT_EQ(LE(image, s + 15, 1), 8u);
    std::uint32_t sum = 0;
    // The checksum at s + 28 is the sum of the module's little-endian 32-bit words, wrapping
    // modulo 2^32.
    for (std::size_t i = 0; i < p.project.AppImage.size(); i += 4)
        sum += LE(std::string(p.project.AppImage.begin(), p.project.AppImage.end()), i);
    EXPECT_EQ(LE(image, s + 28), sum);
    EXPECT_EQ(LE(image, s + 39, 1), 0xFFu);
    EXPECT_EQ(LE(image, s + 40, 1), 0u);
    EXPECT_EQ(LE(image, s + 41, 1), 255u);
    // Four pointers take 16 bytes after the header, and each carries 0xFF in its top byte. The
    // sentences take 6 and 4 bytes, then sound a takes 6 and sound b 4, so the image ends at
    // firstGroup + 20.
    const std::uint32_t firstGroup = s + 48 + 16;
    EXPECT_EQ(LE(image, s + 48), firstGroup | 0xFF000000u);
    EXPECT_EQ(LE(image, s + 52), (firstGroup + 6) | 0xFF000000u);
    EXPECT_EQ(LE(image, s + 56), (firstGroup + 10) | 0xFF000000u);
    EXPECT_EQ(LE(image, s + 60), (firstGroup + 16) | 0xFF000000u);
    EXPECT_EQ(image.size(), firstGroup + 10 + 10);
    EXPECT_EQ(p.coder.Layout().End, static_cast<std::int32_t>(image.size()));
    EXPECT_EQ(p.coder.CalcCodeSize(), p.coder.Layout().End);
}

TEST(Coder, N2ImageAfterTheTransform)
{
    OneSoundN2 p;
    ASSERT_EQ(p.Build(), 0) << ::testing::PrintToString(p.messages);
    const std::string image = ReadFileBytes(p.coder.ImagePath);
    // The transform keeps the composed length, and no separate module file is written for N2.
    EXPECT_EQ(image.size(), static_cast<std::size_t>(p.coder.Layout().End)) << "as long as the composed image";
    EXPECT_EQ(twtest::HexDump(image), ReadFileBytes(kGolden + "coder_2300_spi.txt"));
    EXPECT_FALSE(std::filesystem::exists(p.coder.ModulePath));
}

TEST(Coder, N2BuildTakesTheChecksumOfItsOwnImage)
{
    OneSoundN6 p;
    ASSERT_EQ(p.Build(), 0);
    ASSERT_FALSE(p.coder.CheckSumText().empty());
    p.project.SetBody("N2KW8Re");
    p.project.SetSolution("pulse");
    // The N6 sound is dropped, so only the AD4 sound is in the N2 image.
    p.table.SetCount(0);
    p.SetModule(Bytes(4, 0));
    p.AddSound("a.wav", enc::AD4, Bytes(6, 1));
    p.AddSentence("<play:a.wav>");
    const std::string n6Digest = p.coder.Md5Text();
    ASSERT_EQ(p.Build(), 0) << ::testing::PrintToString(p.messages);
    // The same coder must not keep the N6 digest; the checksum has to match the new N2 image.
    EXPECT_NE(p.coder.Md5Text(), n6Digest);
    ExpectChecksumOfTheImage(p.coder);
}

TEST(Coder, N2TransformFailureIsCounted)
{
    OneSoundN2 p;
    // With the folder as image path the transform fails, which counts as one error and leaves no
    // MD5.
    p.coder.ImagePath = p.Output("");
    EXPECT_EQ(p.Build(), 1);
    EXPECT_EQ(p.messages, std::vector<std::string>{"System Error ! lib8retransform "});
    EXPECT_EQ(p.coder.Md5Text(), "");
}

TEST(Coder, N2ExternalResetClearsBitFourOfTheLeadBlock)
{
    for (const bool extReset : {false, true}) {
        OneSoundN2 p;
        p.project.ExtReset = extReset;
        // 0xBD and 0xAD differ only in bit 4 (0x10).
        EXPECT_EQ(static_cast<unsigned char>(p.Composed()[2046]), extReset ? 0xAD : 0xBD);
    }
}

TEST(Coder, N2ModuleSizeIsRoundedUpAfterTheError)
{
    OneSoundN2 p;
    p.SetModule(Bytes(18, 0x30));
    EXPECT_EQ(p.coder.PerformCheckRules(), 2);
    // After the two size errors the layout still goes on, with the 18-byte module taken as 20. The
    // header moves from 2064 to 2068, and the sentence pointers follow 48 bytes later.
    EXPECT_EQ(p.coder.Layout().GroupPtrs, 2068 + 48);
}

} // namespace
