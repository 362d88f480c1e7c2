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

TEST(ITwSectionTableTest, GetSectionGivesNoneOutsideTheTable)
{
    FakeSectionTable table;
    EXPECT_EQ(table.GetSection(0), nullptr);
    table.AddSection("a.wav", 0x1000).SetImageAddress(0x1234);
    table.AddSection("b.wav", 0x2000);
    EXPECT_EQ(table.GetSection(-1), nullptr);
    EXPECT_EQ(table.GetSection(2), nullptr);
    ASSERT_NE(table.GetSection(0), nullptr);
    EXPECT_EQ(table.GetSection(0)->GetImageAddress(), 0x1234);
    EXPECT_EQ(table.GetSection(table.IndexOfFileName("B.WAV"))->GetImageAddress(), 0x2000);
}

} // namespace
