/*
 * Tests the binary TPF0 form of TTreeStream. A record holds the "TPF0" signature, the class name
 * "TTreeStream", the root's name and value, then "Items.Strings" sections of child records,
 * optional "Items.ByteBlock" sections and a closing tailer. The helpers at the top assemble these
 * bytes by hand: one-byte tags, length-prefixed short strings and little-endian 32-bit integers.
 * Tests then compare WriteTo output exactly, or feed malformed bytes to ReadFrom and check the
 * thrown text. File round trips use SaveToFile and LoadFromFile against the checked-in example
 * file, a default root with one child a = 5.
 */
#include "core/Treestream.h"

#include "core/ByteReader.h"
#include "platform/Error.h"
#include "tests/support/ExceptionText.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const std::filesystem::path kExampleFile = std::filesystem::path(TW_TEST_DATA) / "core" / "default-root-a5.tpf";

// Each value is cast to char, so only 0 to 255 is meaningful.
std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int value : values)
        bytes += static_cast<char>(value);
    return bytes;
}

// The length goes into a single char, so this matches the writer's short form only for text up to
// 255 bytes.
std::string Short(const std::string& text)
{
    return static_cast<char>(text.size()) + text;
}

// Least significant byte first. For example, Int32(256) gives 00 01 00 00.
std::string Int32(std::uint32_t value)
{
    return Bytes({static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF), static_cast<int>((value >> 16) & 0xFF),
                  static_cast<int>(value >> 24)});
}

const std::string kHeader = "TPF0" + Short("TTreeStream");
// The byte 1 after the section name is required; a 0 there fails with invalid format(2).
const std::string kItems = Short("Items.Strings") + Bytes({1});

std::string Written(const TTreeStream& tree)
{
    std::string bytes;
    tree.WriteTo(bytes);
    return bytes;
}

void Read(TTreeStream& tree, const std::string& bytes)
{
    ByteReader in(bytes);
    tree.ReadFrom(in);
}

// Returns the message thrown while reading, so tests can compare exact wording.
std::string ErrorOf(const std::string& bytes)
{
    TTreeStream tree;
    return twtest::ExceptionText([&] { Read(tree, bytes); });
}

// A default root with one child "a" that holds the integer 5 and a 3-byte block.
std::string WithBlock()
{
    // After child a's value, tag 17 and a length of 3 precede the three data bytes. Then 18 closes
    // the block, 2 closes the root's child list and 0 is the tailer.
    return kHeader + Short("/") + Bytes({6}) + Short("v 1.2") + kItems + Bytes({6}) + Short("a") + Bytes({4}) + Int32(5)
        + Bytes({7}) + Short("Items.ByteBlock") + Bytes({17}) + Int32(3) + Bytes({0xAA, 0xBB, 0xCC, 18, 2, 0});
}

} // namespace

TEST(TreeStreamFile, WritesTheDocumentedExampleByteForByte)
{
    TTreeStream root;
    root.SetInt("a", 5);
    const std::string expected = twtest::ReadFileBytes(kExampleFile);
    // Pins the file at 50 bytes, so a changed fixture fails here and not in the byte comparison.
    ASSERT_EQ(expected.size(), 50u);
    EXPECT_EQ(Written(root), expected);

    twtest::TempDir dir;
    ASSERT_TRUE(root.SaveToFile((dir / "example.tpf").string()));
    EXPECT_EQ(twtest::ReadFileBytes(dir / "example.tpf"), expected);

    TTreeStream loaded;
    // This child must be gone after loading, because the file has exactly one child.
    loaded.SetInt("stale", 1);
    ASSERT_TRUE(loaded.LoadFromFile(kExampleFile.string()));
    EXPECT_EQ(loaded.Name(), "/");
    EXPECT_EQ(loaded.TextValue(), "v 1.2");
    ASSERT_EQ(loaded.ChildCount(), 1);
    EXPECT_EQ(loaded.GetInt("a", 0), 5);
    EXPECT_EQ(Written(loaded), expected);
}

// 255 bytes still use tag 6 with a length byte (FF). 256 switches to tag 12 with a 32-bit length,
// and child names follow the same rule, as the 300-byte name shows.
TEST(TreeStreamFile, TextLengthsChooseTheTag)
{
    TTreeStream root;
    root.SetString("short", std::string(255, 's'));
    root.SetString("long", std::string(256, 'l'));
    root.SetInt(std::string(300, 'n'), 1);
    const std::string bytes = Written(root);
    EXPECT_NE(bytes.find(Bytes({6, 0xFF}) + std::string(255, 's')), std::string::npos);
    EXPECT_NE(bytes.find(Bytes({12}) + Int32(256) + std::string(256, 'l')), std::string::npos);
    EXPECT_NE(bytes.find(Bytes({12}) + Int32(300) + std::string(300, 'n')), std::string::npos);

    TTreeStream loaded;
    Read(loaded, bytes);
    EXPECT_EQ(loaded.GetString("short"), std::string(255, 's'));
    EXPECT_EQ(loaded.GetString("long"), std::string(256, 'l'));
    EXPECT_EQ(loaded.GetInt(std::string(300, 'n'), 0), 1);
}

TEST(TreeStreamFile, ReaderAcceptsEitherTextTagAndCutsAtNul)
{
    // The root value "ok" uses the long tag although it would fit the short one. The short text
    // "a\0b" is read as "a".
    const std::string bytes = kHeader + Short("R") + Bytes({12}) + Int32(2) + "ok" + kItems + Bytes({12}) + Int32(1) + "x"
        + Bytes({6}) + Short(std::string("a\0b", 3)) + Bytes({2, 0});
    TTreeStream tree;
    Read(tree, bytes);
    EXPECT_EQ(tree.Name(), "R");
    EXPECT_EQ(tree.TextValue(), "ok");
    EXPECT_EQ(tree.GetString("x"), "a");
}

TEST(TreeStreamFile, ByteBlocks)
{
    TTreeStream tree;
    Read(tree, WithBlock());
    const TTreeStream* a = tree.Find("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->ByteBlock(), (TTreeStream::Bytes{0xAA, 0xBB, 0xCC}));
    EXPECT_EQ(Written(tree), WithBlock());

    // Copies carry the block; a source without one frees it.
    TTreeStream copy;
    copy.Assign(tree);
    EXPECT_EQ(copy.Find("a")->ByteBlock().size(), 3u);
    TTreeStream plain("a");
    // AssignValue takes the value of a node without a block, which also empties this node's block.
    copy.Find("a")->AssignValue(plain);
    EXPECT_TRUE(copy.Find("a")->ByteBlock().empty());
    EXPECT_EQ(Written(copy).find(Short("Items.ByteBlock")), std::string::npos);
}

TEST(TreeStreamFile, RootWithoutChildrenEndsWithTheTailer)
{
    TTreeStream root;
    // A default root writes its text "v 1.2". A named node with no value writes NoValue,
    // 0x80000000, as an integer.
    EXPECT_EQ(Written(root), kHeader + Short("/") + Bytes({6}) + Short("v 1.2") + Bytes({0}));
    TTreeStream marker("m");
    EXPECT_EQ(Written(marker), kHeader + Short("m") + Bytes({4}) + Int32(0x80000000) + Bytes({0}));

    // A node with a parent writes a child record: tagged name, value, sections, no header or tailer.
    root.SetInt("a/b", 2);
    EXPECT_EQ(Written(*root.Find("a")), Bytes({6}) + Short("a") + Bytes({4}) + Int32(0x80000000) + kItems + Bytes({6}) + Short("b")
                  + Bytes({4}) + Int32(2) + Bytes({2}));
}

TEST(TreeStreamFile, RoundTripKeepsOrderDuplicatesAndMarkers)
{
    // Covers case-different duplicates, value-less nodes and an empty string, which must keep
    // HasText, and checks that writing the loaded tree reproduces the same bytes.
    TTreeStream root("Drovel Project File");
    root.SetInt("z/one", 1);
    root.AddChild("dup").SetIntValue(-7);
    root.AddChild("DUP").SetIntValue(8);
    root.FindOrCreate("unset/deeper/still");
    root.SetString("text", "");
    root.SetInt("a", INT32_MAX);
    const std::string bytes = Written(root);

    TTreeStream loaded;
    Read(loaded, bytes);
    EXPECT_EQ(loaded.Name(), "Drovel Project File");
    EXPECT_EQ(Written(loaded), bytes);
    EXPECT_EQ(loaded.ChildName(1), "dup");
    EXPECT_EQ(loaded.Child(2).IntValue(), 8);
    EXPECT_EQ(loaded.Find("unset/deeper")->IntValue(), TTreeStream::NoValue);
    EXPECT_TRUE(loaded.Find("text")->HasText());
}

TEST(TreeStreamFile, FormatErrorsCarryTheirExactMessages)
{
    const std::string root = kHeader + Short("/") + Bytes({4}) + Int32(1);
    const std::string child = root + kItems + Bytes({6}) + Short("a") + Bytes({4}) + Int32(5);
    struct Case {
        std::string bytes;
        const char* message;
    };
    // In order: wrong signature (1), wrong class name (2), unknown value tag 5, a non-zero tailer,
    // a misspelled section (1), a missing 1 after the section (2), and a child that starts with an
    // integer tag (3). Codes 11 to 13 cover the byte-block section: wrong name, tag 16 instead of
    // 17, and 19 instead of 18 after the data. The last three show a short read, a 0 where a child
    // tag is expected, and a second 2 where the tailer must be 0.
    const Case cases[] = {
        {"TPF1" + Short("TTreeStream") + Short("/") + Bytes({4}) + Int32(1) + Bytes({0}), "TTreeStream::ReadHeader() invalid format(1) !"},
        {"TPF0" + Short("TTreeStreaM") + Short("/") + Bytes({4}) + Int32(1) + Bytes({0}), "TTreeStream::ReadHeader() invalid format(2) !"},
        {kHeader + Short("/") + Bytes({5, 1, 0, 0, 0, 0}), "TTreeStream::ReadValue() : invalid format !"},
        {root + Bytes({1}), "TTreeStream::ReadTailer() : invalid format !"},
        {root + Short("Items.Stringz") + Bytes({1, 2, 0}), "TTreeStream::ReadProperty_Items() : invalid format(1) !"},
        {root + Short("Items.Strings") + Bytes({0, 2, 0}), "TTreeStream::ReadProperty_Items() : invalid format(2) !"},
        {root + kItems + Bytes({4}) + Int32(5) + Bytes({2, 0}), "TTreeStream::ReadProperty_Items() : invalid format(3) !"},
        {root + Bytes({7}) + Short("Items.ByteBlocK") + Bytes({17}) + Int32(0) + Bytes({18, 0}),
         "TTreeStream::ReadProperty_Items() : invalid format(11) !"},
        {root + Bytes({7}) + Short("Items.ByteBlock") + Bytes({16}) + Int32(0) + Bytes({18, 0}),
         "TTreeStream::ReadProperty_Items() : invalid format(12) !"},
        {root + Bytes({7}) + Short("Items.ByteBlock") + Bytes({17}) + Int32(1) + Bytes({0xAA, 19, 0}),
         "TTreeStream::ReadProperty_Items() : invalid format(13) !"},
        {child + Bytes({7}) + Short("x"), "TTreeStream::ReadProperty_Items() : invalid format(11) !"},
        {child + Bytes({0, 0}), "TTreeStream::ReadProperty_Items() : invalid format(3) !"},
        {child + Bytes({2, 2}), "TTreeStream::ReadTailer() : invalid format !"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.bytes), c.message);
}

TEST(TreeStreamFile, TruncatedDataFailsAtEveryLength)
{
    // Every proper prefix of both streams must throw tw::Error, from length 0 up to one byte
    // short.
    for (const std::string& whole : {twtest::ReadFileBytes(kExampleFile), WithBlock()}) {
        for (std::size_t length = 0; length < whole.size(); ++length) {
            const std::string cut = whole.substr(0, length);
            TTreeStream tree;
            ByteReader in(cut);
            EXPECT_THROW(tree.ReadFrom(in), tw::Error) << "length " << length;
        }
    }
}

TEST(TreeStreamFile, BadLengthsFailBeforeAllocating)
{
    const std::string root = kHeader + Short("/");
    const std::string block = root + Bytes({4}) + Int32(0) + Bytes({7}) + Short("Items.ByteBlock") + Bytes({17});
    struct Case {
        std::string bytes;
        const char* start;
    };
    // Lengths are checked against the remaining data before any buffer is made. 0x7FFFFFFF reports
    // end of data, and 0xFFFFFFFF, read as signed, is -1 and is refused as negative. A length byte
    // of 200 with five bytes left also runs out.
    const Case cases[] = {
        {root + Bytes({12}) + Int32(0x7FFFFFFF) + "abc", "unexpected end of data"},
        {root + Bytes({12}) + Int32(0xFFFFFFFF) + "abc", "TTreeStream: negative length"},
        {block + Int32(0x7FFFFFFF) + Bytes({1, 2, 18, 0}), "unexpected end of data"},
        {block + Int32(0xFFFFFFFF) + Bytes({18, 0}), "TTreeStream: negative length"},
        {root + Bytes({6, 200}) + "short", "unexpected end of data"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(ErrorOf(c.bytes).starts_with(c.start)) << ErrorOf(c.bytes);
}

TEST(TreeStreamFile, DeeplyNestedDataReadsWithoutRecursion)
{
    constexpr int kDepth = 100000;
    // Each level adds one Items.Strings section with child d holding its depth index. The loop
    // after it appends one 2 per level and then the tailer, so the innermost value is 99999.
    std::string bytes = kHeader + Short("/") + Bytes({4}) + Int32(0);
    for (int i = 0; i < kDepth; ++i)
        bytes += kItems + Bytes({6}) + Short("d") + Bytes({4}) + Int32(static_cast<std::uint32_t>(i));
    bytes += std::string(kDepth, '\x02') + Bytes({0});

    TTreeStream tree;
    Read(tree, bytes);
    const TTreeStream* node = &tree;
    int depth = 0;
    while (node->ChildCount() > 0) {
        node = &node->Child(0);
        ++depth;
    }
    EXPECT_EQ(depth, kDepth);
    EXPECT_EQ(node->IntValue(), kDepth - 1);
    // Writing must also walk 100000 levels and reproduce the input exactly.
    EXPECT_EQ(Written(tree), bytes);
}

TEST(TreeStreamFile, LongRootNamesAreRefused)
{
    twtest::TempDir dir;
    const auto file = dir / "project.twp";
    twtest::WriteFileBytes(file, "old project");
    // The root name only has the one-byte length form, so 256 bytes cannot be written. The throw
    // must come before the existing file is touched.
    TTreeStream root(std::string(256, 'r'));
    EXPECT_THROW(root.SaveToFile(file.string()), tw::Error);
    EXPECT_EQ(twtest::ReadFileBytes(file), "old project");

    root.SetName(std::string(255, 'r'));
    ASSERT_TRUE(root.SaveToFile(file.string()));
    TTreeStream loaded;
    ASSERT_TRUE(loaded.LoadFromFile(file.string()));
    EXPECT_EQ(loaded.Name(), std::string(255, 'r'));
}

TEST(TreeStreamFile, SaveReplacesTheOldFileOnlyWhenItSucceeds)
{
    twtest::TempDir dir;
    const auto file = dir / "project.twp";
    twtest::WriteFileBytes(file, std::string(1000, 'x'));
    TTreeStream root;
    root.SetInt("a", 5);
    ASSERT_TRUE(root.SaveToFile(file.string()));
    // The old file was 1000 bytes, so an exact match shows that no leftover bytes remain after the
    // new 50.
    EXPECT_EQ(twtest::ReadFileBytes(file), twtest::ReadFileBytes(kExampleFile));

    EXPECT_FALSE(root.SaveToFile((dir / "missing" / "p.twp").string()));
    std::filesystem::create_directory(dir / "folder");
    EXPECT_FALSE(root.SaveToFile((dir / "folder").string()));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
    // Only project.twp and folder remain, so the failed saves left no extra files behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
}

TEST(TreeStreamFile, LoadFromFileFailures)
{
    twtest::TempDir dir;
    TTreeStream tree;
    tree.SetInt("keep", 1);
    // A missing file returns false and leaves the tree unchanged, while a directory path throws
    // instead.
    EXPECT_FALSE(tree.LoadFromFile((dir / "none.twp").string()));
    EXPECT_EQ(tree.GetInt("keep", 0), 1);

    EXPECT_THROW(tree.LoadFromFile(dir.Path().string()), tw::Error);

    // A format error leaves the tree as far as it was read.
    std::string bytes = twtest::ReadFileBytes(kExampleFile);
    // The last byte is the tailer; 5 there makes ReadTailer fail after the whole body was read.
    bytes.back() = '\x05';
    twtest::WriteFileBytes(dir / "bad.twp", bytes);
    EXPECT_EQ(twtest::ExceptionText([&] { tree.LoadFromFile((dir / "bad.twp").string()); }), "TTreeStream::ReadTailer() : invalid format !");
    // Old children were cleared before reading, and a = 5 was already loaded when the error came.
    EXPECT_EQ(tree.GetInt("a", 0), 5);
    EXPECT_EQ(tree.Find("keep"), nullptr);
}

TEST(TreeStreamFile, TextExport)
{
    TTreeStream root;
    root.SetInt("a", 5);
    root.SetString("a/b", "x y");
    root.FindOrCreate("c");
    std::vector<std::string> flat;
    root.ExportText(flat, false);
    // Flat lines give the full path, then ": " and the value, with text in quotes. The default
    // root's path is empty, and a node without a value shows only its path.
    EXPECT_EQ(flat, (std::vector<std::string>{": \"v 1.2\"", "/a: 5", "/a/b: \"x y\"", "/c"}));

    std::vector<std::string> indented;
    root.ExportText(indented, true);
    EXPECT_EQ(indented, (std::vector<std::string>{"/: \"v 1.2\"", "{", " a: 5", " {", "   b: \"x y\"", " }", " c", "}"}));

    std::vector<std::string> sub = {"kept"};
    root.Find("a")->ExportText(sub, false);
    // Export appends to the vector and uses full paths even when started below the root.
    EXPECT_EQ(sub, (std::vector<std::string>{"kept", "/a: 5", "/a/b: \"x y\""}));

    twtest::TempDir dir;
    ASSERT_TRUE(root.SaveToTextFile((dir / "dump.txt").string(), false));
    // The text file uses CRLF after every line, including the last.
    EXPECT_EQ(twtest::ReadFileBytes(dir / "dump.txt"), ": \"v 1.2\"\r\n/a: 5\r\n/a/b: \"x y\"\r\n/c\r\n");
    EXPECT_FALSE(root.SaveToTextFile((dir / "missing" / "dump.txt").string(), false));
}
