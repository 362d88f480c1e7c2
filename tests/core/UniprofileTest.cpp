/*
 * Tests TUniProfile on a UTF-16 tab-separated language pack. The first line is a header, ";"
 * starts a comment, and each data line carries an id, a label and texts in three languages. The
 * fixture writes LanguagePack.msg and loads it, and Get returns the text for the language chosen
 * with SetLanguage. LastError reports the last bad line or failure.
 */
#include "core/Uniprofile.h"

#include "tests/support/TempDir.h"
#include "tools/datapack/Utf16Text.h"

#include <gtest/gtest.h>

namespace {

class UniprofileTest : public ::testing::Test {
protected:
    bool Load(const std::string& text, bool byteOrderMark = true)
    {
        twtest::WriteFileBytes(dir / "LanguagePack.msg", EncodeUtf16Le(text, byteOrderMark));
        return pack.Load(Path());
    }

    std::string Path() const { return (dir / "LanguagePack.msg").string(); }

    // Joins one id's text in each of the three languages with "|", so an unknown id gives "|||".
    std::string Texts(std::int32_t id)
    {
        std::string all;
        for (const char* language : {"english", "traditional_chinese", "simplified_chinese"}) {
            pack.SetLanguage(language);
            all += pack.Get(id) + "|";
        }
        return all;
    }

    twtest::TempDir dir;
    TUniProfile pack;
};

} // namespace

TEST_F(UniprofileTest, ReadsNumberedCaptionsInThreeLanguages)
{
    for (const bool bom : {true, false}) {
        // Blanks around the id and the texts are trimmed, a trailing ";" comment is cut off, and
        // the later line for id 13 replaces the earlier one.
        ASSERT_TRUE(Load("1\th\tHeader\tH2\tH3\r\n"
                         "; a comment line\r\n"
                         "\r\n"
                         " 12 \tlabel\t  Open  \t開啟\t打开 ; trailing comment\r\n"
                         "13\tx\tOld\tO2\tO3\r\n"
                         "13\tx\tNew\tN2\tN3\r\n", bom));
        EXPECT_EQ(pack.LastError, "");
        EXPECT_EQ(pack.FileName, Path());
        EXPECT_EQ(Texts(12), "Open|開啟|打开|");
        EXPECT_EQ(Texts(13), "New|N2|N3|");
        EXPECT_EQ(Texts(1), "|||") << "the first line is a header";
        EXPECT_EQ(Texts(99), "|||");
    }
}

TEST_F(UniprofileTest, ReportsLinesWithOtherThanFiveFields)
{
    ASSERT_TRUE(Load("header\n"
                     "4\tl\tA\tB\tC\n"
                     "5\tlbl\t\tZh\tCn\n"
                     "6\tl\tsemi;colon\tB\tC\n"
                     "7\tl\tA\tB\tC\n"));
    EXPECT_EQ(pack.LastError, "[X] Line4: 3 Tokens : ");
    EXPECT_EQ(Texts(5), "|||");
    EXPECT_EQ(Texts(6), "|||");
    EXPECT_EQ(Texts(7), "A|B|C|");
    ASSERT_TRUE(Load("header\n5\tlbl\t\tZh\tCn\n"));
    EXPECT_EQ(pack.LastError, "[X] Line2: 4 Tokens : ");
}

TEST_F(UniprofileTest, ReportsAnIdThatIsNoNumber)
{
    // A bad id is reported, and the lines after it still load.
    ASSERT_TRUE(Load("header\nx1\tl\tA\tB\tC\n2\tl\tA\tB\tC\n"));
    EXPECT_EQ(pack.LastError, "[X] Line2: invalid id : x1");
    EXPECT_EQ(Texts(2), "A|B|C|");
}

TEST_F(UniprofileTest, MissingFileAndUnknownLanguage)
{
    const std::string missing = (dir / "none.msg").string();
    EXPECT_FALSE(pack.Load(missing));
    EXPECT_EQ(pack.LastError, "[X] file not found : " + missing);
    EXPECT_EQ(pack.Get(1), "");
    ASSERT_TRUE(Load("h\n1\tl\tA\tB\tC\n"));
    EXPECT_EQ(pack.Get(1), "") << "no language chosen yet";
    EXPECT_FALSE(pack.SetLanguage("German"));
    // The unknown language is reported in lower case, and no language becomes active.
    EXPECT_EQ(pack.LastError, "[X] unsupported language : german");
    EXPECT_EQ(pack.Get(1), "");
}
