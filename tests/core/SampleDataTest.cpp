/*
 * Loads the data files shipped beside the programs and checks a few known entries, so a broken or
 * missing file fails here. Paths are built from TW_PROGRAM_DIR, and the XML reader, message book,
 * language pack and profile loader each read their own file. Names are written with backslashes
 * and mixed case, and these tests expect each loader to open them as given.
 */
#include "core/Cfgprofile.h"
#include "core/Msgbook.h"
#include "core/Uniprofile.h"
#include "core/Xmlfile.h"

#include <gtest/gtest.h>

#include <filesystem>

// The "SYS" tree that the build puts beside the programs.
namespace {

// Joins with '/' whatever separators name itself contains.
std::string ProgramPath(const std::string& name)
{
    return std::string(TW_PROGRAM_DIR) + "/" + name;
}

} // namespace

TEST(SampleData, BodyListListsTheSixChipModels)
{
    TXmlFile xml;
    ASSERT_TRUE(xml.LoadFromFile(ProgramPath("Sys\\xml\\BodyList.exm"))) << xml.LastError;
    std::vector<std::string> names;
    EXPECT_EQ(xml.ListChildren("BodyList", "body", names, "name"), 6);
    EXPECT_EQ(names, (std::vector<std::string>{"N2KW8Re", "N6C26JV", "N6C31KT", "N6C8LJV", "N6V73KT", "N6W40WN"}));
    TXmlRecordTable bodies;
    // The record table is indexed by body name, then by attribute.
    xml.ReadRecordTable(xml.FindNode("BodyList"), "body", bodies);
    EXPECT_EQ(bodies["N6V73KT"]["id"], "6001");
}

TEST(SampleData, MessageBookAnswersInThreeLanguages)
{
    TMsgBook book;
    ASSERT_TRUE(book.Load(ProgramPath("sys\\MsgBook.msg"))) << book.LastError;
    EXPECT_EQ(book.LastError, "");
    const std::pair<const char*, const char*> expected[] = {
        {"english", "OK"}, {"traditional_chinese", "確定"}, {"simplified_chinese", "确定"}};
    for (const auto& [language, text] : expected) {
        ASSERT_TRUE(book.SetLanguage(language));
        EXPECT_EQ(book.Get("ui.ok", "?"), text) << language;
    }
    book.SetLanguage("english");
    EXPECT_EQ(book.Get("err_audio_encoding", "?"), "Audio files are encoding !\n\nPlease wait a moment !");
    EXPECT_EQ(book.Get("err_invalid_numeric", "?"), "invalid numerical format : ");
}

TEST(SampleData, MessageBookNamesTheShippedHelpGuide)
{
    TMsgBook book;
    ASSERT_TRUE(book.Load(ProgramPath("sys\\MsgBook.msg"))) << book.LastError;
    for (const char* language : {"english", "traditional_chinese", "simplified_chinese"}) {
        ASSERT_TRUE(book.SetLanguage(language));
        // The help guide's file name is read in each language and must exist as a file under Help.
        const std::string guide = book.Get("file.help", "");
        ASSERT_NE(guide, "") << language;
        EXPECT_TRUE(std::filesystem::is_regular_file(ProgramPath("Help/" + guide))) << language << ": " << guide;
    }
}

TEST(SampleData, LanguagePackAnswersInThreeLanguages)
{
    TUniProfile pack;
    ASSERT_TRUE(pack.Load(ProgramPath("sys\\LanguagePack.msg"))) << pack.LastError;
    EXPECT_EQ(pack.LastError, "");
    const std::pair<const char*, const char*> expected[] = {
        {"english", "&New Project"}, {"traditional_chinese", "新增專案(&N)"}, {"simplified_chinese", "新建项目(&N)"}};
    for (const auto& [language, text] : expected) {
        ASSERT_TRUE(pack.SetLanguage(language));
        // The language pack is looked up by number, and entry 106 holds the New Project menu text.
        EXPECT_EQ(pack.Get(106), text) << language;
    }
    // Entries 810 to 818 must all have text in the last language set.
    for (int column = 810; column <= 818; ++column)
        EXPECT_NE(pack.Get(column), "") << column;
}

TEST(SampleData, ProfileLoads)
{
    TCfgProfile profile;
    ASSERT_TRUE(profile.LoadFromFile(ProgramPath("config.pro")));
    // Find returns null for an absent key, so it is checked before Text is read.
    ASSERT_NE(profile.Find("gui.hide.PrgCmdList"), nullptr);
    EXPECT_EQ(profile.Find("gui.hide.PrgCmdList")->Text, "false");
    EXPECT_EQ(profile.GetInt("system.rules.allow_unused_voice", 0), 1);
}
