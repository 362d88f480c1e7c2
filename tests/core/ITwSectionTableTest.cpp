/*
 * Tests the name lookups of the section table through FakeSectionTable. IndexOfFileName compares
 * only the part after the last slash or backslash, folds case including non-ASCII letters, and
 * returns the first match or -1. FileNameIndex builds an index in one pass. It must agree with the
 * per-name search, and All lists every matching index in table order.
 */
#include "tests/support/FakeSectionTable.h"

#include <gtest/gtest.h>

namespace {

TEST(ITwSectionTableTest, IndexOfFileNameComparesNamesWithoutFolderIgnoringCase)
{
    FakeSectionTable table;
    table.AddSection("C:\\snd\\A.wav", 0x1000);
    table.AddSection("D:\\x\\b.WAV", 0x2000);
    table.AddSection("/home/u/Ä.wav", 0x3000);
    table.AddSection("E:\\other\\a.wav", 0x4000);

    const std::pair<const char*, int> cases[] = {
        {"a.WAV", 0}, {"B.wav", 1}, {"ä.WAV", 2}, {"snd\\a.wav", -1}, {"", -1}, {"c.wav", -1},
    };
    for (const auto& [name, index] : cases)
        EXPECT_EQ(table.IndexOfFileName(name), index) << name;
}

// The index of a pass must give what a search per name gives.
TEST(ITwSectionTableTest, FileNameIndexFindsWhatTheSearchFinds)
{
    FakeSectionTable table;
    // Mixed cases, titlecase letters, raw bytes, an empty path and a path ending in a slash, to
    // check that the index folds names exactly as the search does.
    for (const char* path : {"C:\\snd\\A.wav", "/x/a.WAV", "b.wav", "", "/only/folder/", "ÄÖ.wav", "äö.WAV", "D:\\ǅ.wav",
                             "ǆ.wav", "x\\\xC3.wav", "\xC3.wav", "ß.wav"})
        table.AddSection(path);
    const TFoldedNameIndex index = table.FileNameIndex();
    for (const char* name : {"a.wav", "A.WAV", "b.wav", "", "äÖ.wav", "ǅ.WAV", "Ǆ.wav", "\xC3.wav", "\xE3.wav", "ss.wav",
                             "snd\\a.wav", "/x/a.wav", "missing.wav"})
        EXPECT_EQ(index.First(name), table.IndexOfFileName(name)) << name;
    EXPECT_EQ(index.All("A.wav"), (std::vector<int>{0, 1}));
    // The empty path and "/only/folder/" both have an empty file name, so All("") gives 3 and 4.
    EXPECT_EQ(index.All(""), (std::vector<int>{3, 4}));
    EXPECT_EQ(index.All("\xC3.WAV"), (std::vector<int>{9, 10}));
    EXPECT_TRUE(index.All("missing.wav").empty());
}

TEST(ITwSectionTableTest, GetSectionGivesNoneOutsideTheTable)
{
    FakeSectionTable table;
    // Indexes below 0, or at or past the count, give null; so does any index into an empty table.
    EXPECT_EQ(table.GetSection(0), nullptr);
    // SetImageAddress replaces the address given to AddSection. b.wav keeps its 0x2000.
    table.AddSection("a.wav", 0x1000).SetImageAddress(0x1234);
    table.AddSection("b.wav", 0x2000);
    EXPECT_EQ(table.GetSection(-1), nullptr);
    EXPECT_EQ(table.GetSection(2), nullptr);
    ASSERT_NE(table.GetSection(0), nullptr);
    EXPECT_EQ(table.GetSection(0)->GetImageAddress(), 0x1234);
    EXPECT_EQ(table.GetSection(table.IndexOfFileName("B.WAV"))->GetImageAddress(), 0x2000);
}

} // namespace
