#include "platform/AtomicFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

TEST(AtomicFile, ReplacesTheOldContentWhole)
{
    twtest::TempDir dir;
    const auto file = dir / "project.twp";
    twtest::WriteFileBytes(file, "old content that is longer");
    ASSERT_TRUE(platform::WriteFileAtomically(file, "new"));
    EXPECT_EQ(twtest::ReadFileBytes(file), "new");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(AtomicFile, FailureKeepsTheOldFile)
{
    twtest::TempDir dir;
    const auto file = dir / "missing-folder" / "a.bin";
    EXPECT_FALSE(platform::WriteFileAtomically(file, "data"));
    EXPECT_FALSE(std::filesystem::exists(file));

    // A folder in the way of the rename: the write fails and leaves nothing behind.
    std::filesystem::create_directories(dir / "busy" / "inner");
    EXPECT_FALSE(platform::WriteFileAtomically(dir / "busy", "data"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "busy" / "inner"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(AtomicFile, WriterInPiecesAndAbandonedWrites)
{
    twtest::TempDir dir;
    const auto file = dir / "project.twp";
    twtest::WriteFileBytes(file, "old");
    {
        platform::AtomicFileWriter writer(file);
        ASSERT_TRUE(writer.Write("new "));
        ASSERT_TRUE(writer.Write("content"));
        EXPECT_EQ(twtest::ReadFileBytes(file), "old");
        ASSERT_TRUE(writer.Commit());
    }
    EXPECT_EQ(twtest::ReadFileBytes(file), "new content");

    {
        platform::AtomicFileWriter writer(file);
        writer.Write("never committed");
    }
    EXPECT_EQ(twtest::ReadFileBytes(file), "new content");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);

    platform::AtomicFileWriter nowhere(dir / "missing" / "a.bin");
    EXPECT_FALSE(nowhere.Write("x"));
    EXPECT_FALSE(nowhere.Commit());
}
