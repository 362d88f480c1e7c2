/*
 * Tests the profile reader and writer. Each case writes raw bytes to config.pro in a fresh
 * temporary folder through Load, then checks the parsed entries, the lookups and the saved file.
 * An entry holds both a Text and a Number. A value that reads as a non-negative integer sets
 * Number and leaves Text empty. Anything else sets Text and leaves Number at 0. Keys and text
 * values come back lower-cased.
 */
#include "core/Cfgprofile.h"

#include "tests/support/TempDir.h"
#include "tools/datapack/Utf16Text.h"

#include <gtest/gtest.h>

namespace {

class CfgprofileTest : public ::testing::Test {
protected:
    // Returns what LoadFromFile returns, so a test can assert on a load that fails.
    bool Load(const std::string& bytes)
    {
        twtest::WriteFileBytes(dir / "config.pro", bytes);
        return profile.LoadFromFile(Path());
    }

    std::string Path() const { return (dir / "config.pro").string(); }

    // Uses at(), so a missing key throws and fails the test instead of quietly adding an empty
    // entry the way operator[] does.
    const TVarItem& Entry(const std::string& key) const { return profile.Entries().at(key); }

    twtest::TempDir dir;
    TCfgProfile profile;
};

} // namespace

TEST_F(CfgprofileTest, ReadsKeysAndValuesLowerCased)
{
    // Covers the three line endings (CRLF, LF and a bare CR), a trailing comment after ';',
    // leading blanks and spaces around '='. "007" becomes Number 7. "-1" and "99999999999" stay as
    // text: the first because it is negative, the second because it overflows. "blank = " is kept
    // even though its value is empty.
    ASSERT_TRUE(Load("  Window.Left = 007 ; left edge\r\n"
                     "gui.body.fixed=N6V73KT\n"
                     "GUI.HIDE.MENU_AUDIO = TRUE\r"
                     "neg = -1\n"
                     "huge = 99999999999\n"
                     "blank = \n"));
    EXPECT_TRUE(profile.Loaded);
    EXPECT_EQ(Entry("window.left").Number, 7);
    EXPECT_EQ(Entry("window.left").Text, "");
    EXPECT_EQ(Entry("gui.body.fixed").Text, "n6v73kt");
    EXPECT_EQ(Entry("neg").Text, "-1");
    EXPECT_EQ(Entry("neg").Number, 0);
    EXPECT_EQ(Entry("huge").Text, "99999999999");
    EXPECT_EQ(Entry("blank").Text, "");
    // Find lower-cases its argument, so a mixed-case key still finds the entry; compare GetInt
    // below, which does not.
    ASSERT_NE(profile.Find("Gui.Hide.Menu_Audio"), nullptr);
    EXPECT_EQ(profile.Find("gui.hide.menu_audio")->Text, "true");
    EXPECT_EQ(profile.Find("gui.hide.menu_tools"), nullptr);
}

TEST_F(CfgprofileTest, SkipsMalformedLines)
{
    // Dropped lines: no key, nothing at all after '=', a second '=', no '=', and a line starting
    // with ';'. Only "ok=1" survives.
    ASSERT_TRUE(Load("= value\nkey =\na = b = c\nnothing\n;a=1\nok=1\n"));
    EXPECT_EQ(profile.Entries().size(), 1u);
    EXPECT_EQ(Entry("ok").Number, 1);
}

TEST_F(CfgprofileTest, LaterLinesReplaceTextsButNumbersOnlyTheNumber)
{
    // A numeric line changes only Number: "a" keeps text "x" and gains 5. A text line replaces the
    // whole item: "b" ends with text "y" and Number 0.
    ASSERT_TRUE(Load("a=x\na=5\nb=5\nb=y\n"));
    EXPECT_EQ(Entry("a").Text, "x");
    EXPECT_EQ(Entry("a").Number, 5);
    EXPECT_EQ(Entry("b").Text, "y");
    EXPECT_EQ(Entry("b").Number, 0);
}

TEST_F(CfgprofileTest, ReadsEveryTextEncodingTheProfileMayBeSavedIn)
{
    const std::string text = "Key = Wert Ä\r\nn = 3\r\n";
    // The same text is read as plain UTF-8, as UTF-8 after a byte-order mark, and in UTF-16LE
    // form. The non-ASCII capital is lower-cased in every form.
    for (const std::string& bytes : {text, "\xEF\xBB\xBF" + text, EncodeUtf16Le(text, true)}) {
        ASSERT_TRUE(Load(bytes));
        EXPECT_EQ(Entry("key").Text, "wert ä");
        EXPECT_EQ(Entry("n").Number, 3);
    }
}

TEST_F(CfgprofileTest, GetIntTreatsZeroAsAbsentAndAddsMissingKeys)
{
    // GetInt returns the default for a Number of 0, for a text entry, for a key spelled in other
    // case, and for a missing key. A missing key is also added to the entries.
    ASSERT_TRUE(Load("zero=0\nrule=255\ntext=-1\n"));
    EXPECT_EQ(profile.GetInt("zero", 9), 9);
    EXPECT_EQ(profile.GetInt("rule", 9), 255);
    EXPECT_EQ(profile.GetInt("text", 9), 9);
    EXPECT_EQ(profile.GetInt("Rule", 9), 9);
    EXPECT_EQ(profile.GetInt("absent", 5), 5);
    EXPECT_TRUE(profile.Entries().contains("absent"));
}

TEST_F(CfgprofileTest, SavesSortedLinesWithoutBlanksOrComments)
{
    // Saving writes keys in sorted order with CRLF and no spaces, and drops comments. Zero and the
    // entry added by GetInt are written with empty values. Reloading then skips those two "key="
    // lines as malformed, so 5 saved lines give 3 entries.
    ASSERT_TRUE(Load("; comment\nwindow.top = 20\nalpha = Text ; c\nzero = 0\n"));
    profile.GetInt("absent", 5);
    profile["window.width"].Number = 640;
    ASSERT_TRUE(profile.SaveToFile());
    EXPECT_EQ(twtest::ReadFileBytes(dir / "config.pro"),
        "absent=\r\nalpha=text\r\nwindow.top=20\r\nwindow.width=640\r\nzero=\r\n");
    TCfgProfile again;
    ASSERT_TRUE(again.LoadFromFile(Path()));
    EXPECT_EQ(again.Entries().size(), 3u);
}

TEST_F(CfgprofileTest, MissingFileRemembersTheNameForTheFirstSave)
{
    const std::string missing = (dir / "Sub" / "config.pro").string();
    // A failed load still remembers the path, so SaveToFile with no argument creates the file
    // there. Saving into a folder that does not exist returns false.
    EXPECT_FALSE(profile.LoadFromFile(Path()));
    EXPECT_FALSE(profile.Loaded);
    profile["k"] = TVarItem("v");
    ASSERT_TRUE(profile.SaveToFile());
    EXPECT_EQ(twtest::ReadFileBytes(dir / "config.pro"), "k=v\r\n");
    EXPECT_FALSE(profile.SaveToFile(missing)) << "a folder that does not exist";
}
