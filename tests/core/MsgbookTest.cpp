/*
 * Checks how TMsgBook reads a UTF-16 message file of tab-separated records and answers lookups in
 * the chosen language. Each record holds a key and its English, traditional Chinese and simplified
 * Chinese texts. The fixture writes each test text as UTF-16 LE, with or without a byte order
 * mark, into a temporary file and loads it. TearDown resets the global SysMsgBook and AppMsgBook
 * so that one test's books do not reach the next. Load errors and rejected languages are reported
 * through LastError, and MsgText combines the two global books.
 */
#include "core/Msgbook.h"

#include "tests/support/TempDir.h"
#include "tools/datapack/Utf16Text.h"

#include <gtest/gtest.h>

namespace {

class MsgbookTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        SysMsgBook = TMsgBook();
        AppMsgBook = TMsgBook();
    }

    // Writes the UTF-8 text as a UTF-16 book and loads it.
    bool Load(TMsgBook& book, const std::string& text, bool byteOrderMark = true)
    {
        twtest::WriteFileBytes(dir / "book.msg", EncodeUtf16Le(text, byteOrderMark));
        return book.Load(Path());
    }

    std::string Path() const { return (dir / "book.msg").string(); }

    twtest::TempDir dir;
};

// Queries a copy in all three languages, so the caller's book keeps its language; '?' marks a
// missing key.
std::string Texts(const TMsgBook& book, const std::string& key)
{
    std::string all;
    TMsgBook copy = book;
    for (const char* language : {"english", "traditional_chinese", "simplified_chinese"}) {
        copy.SetLanguage(language);
        all += copy.Get(key, "?") + "|";
    }
    return all;
}

} // namespace

TEST_F(MsgbookTest, ReadsRecordsInThreeLanguagesSkippingTheHeader)
{
    for (const bool bom : {true, false}) {
        TMsgBook book;
        // The first record is a header and is not stored, which is why 'head' is missing.
        ASSERT_TRUE(Load(book, "head\tH\tH\tH\r\nui.ok\tOK\t確定\t确定\r\nui.cancel\tCancel\t取消\t取消\r\n", bom));
        EXPECT_EQ(book.FileName, Path());
        EXPECT_EQ(book.LastError, "");
        EXPECT_EQ(Texts(book, "ui.ok"), "OK|確定|确定|");
        EXPECT_EQ(Texts(book, "head"), "?|?|?|");
    }
}

TEST_F(MsgbookTest, RecordsRunOverLinesAndQuotes)
{
    TMsgBook book;
    // Line breaks outside quotes separate fields until a record has four, a fifth field starts the
    // next record, quoted fields keep their line breaks, and a ';' in a key is kept.
    ASSERT_TRUE(Load(book,
        "header\n"
        "split\tOne\n"
        "Two\tThree\n"
        "multi\t\"first\n"
        "\n"
        "last\"\tzh\tcn\n"
        "five\ta\tb\tc\tnext\n"
        "\tx\ty\tz\n"
        "\n"
        "semi;colon\t\"\"\t\"\t\"in \"quotes\"\"\n"));
    EXPECT_EQ(book.LastError, "");
    EXPECT_EQ(Texts(book, "split"), "One|Two|Three|");
    EXPECT_EQ(Texts(book, "multi"), "first\n\nlast|zh|cn|");
    EXPECT_EQ(Texts(book, "five"), "a|b|c|");
    EXPECT_EQ(Texts(book, "next"), "x|y|z|");
    EXPECT_EQ(Texts(book, "semi;colon"), "|\"|in \"quotes\"|");
}

TEST_F(MsgbookTest, KeysAreTrimmedAndLowerCasedWhenRead)
{
    TMsgBook book;
    // Keys and texts are trimmed and keys lowercased on load; lookups are lowercased but not
    // trimmed, so ' ui.ok ' misses.
    ASSERT_TRUE(Load(book, "h\n  Ui.OK \t  OK  \tA\tB\nui.ok2\t\tA\tB\n"));
    book.SetLanguage("English");
    EXPECT_EQ(book.Get("UI.OK", "d"), "OK");
    EXPECT_EQ(book.Get(" ui.ok ", "d"), "d");
    EXPECT_EQ(book.Get("absent", "d"), "d");
}

TEST_F(MsgbookTest, EmptyTextOfALanguageIsNotTheDefault)
{
    TMsgBook book;
    ASSERT_TRUE(Load(book, "h\nk\tE\t\"\"\tS\n"));
    book.SetLanguage("traditional_chinese");
    // A stored empty text is returned as it is; the default is used only for a missing key.
    EXPECT_EQ(book.Get("k", "d"), "");
}

TEST_F(MsgbookTest, ReportsARecordCutShortByTheEndOfTheFile)
{
    TMsgBook book;
    // The quote opened on the last line never closes, so record b ends with two tokens and is
    // reported and dropped, while Load still returns true.
    ASSERT_TRUE(Load(book, "h\na\tA\tB\tC\nb\tB\n\"open\n"));
    EXPECT_EQ(book.LastError, "[X] MsgBook.Line3: 2 Tokens : ");
    EXPECT_EQ(Texts(book, "a"), "A|B|C|");
    EXPECT_EQ(Texts(book, "b"), "?|?|?|");
}

TEST_F(MsgbookTest, AFinalLineBreakIsNoEmptyRecord)
{
    for (const char* ending : {"\n", "\r\n", "\r", ""}) {
        TMsgBook book;
        ASSERT_TRUE(Load(book, std::string("h\na\tA\tB\tC") + ending));
        EXPECT_EQ(book.LastError, "") << ending;
    }
}

TEST_F(MsgbookTest, MissingFileEmptiesTheBook)
{
    TMsgBook book;
    ASSERT_TRUE(Load(book, "h\na\tA\tB\tC\n"));
    book.SetLanguage("english");
    const std::string missing = (dir / "none.msg").string();
    // A failed load clears the entries and FileName but keeps the language index set before it.
    EXPECT_FALSE(book.Load(missing));
    EXPECT_EQ(book.LastError, "[E060] file not found : " + missing);
    EXPECT_EQ(book.FileName, "");
    EXPECT_EQ(book.Get("a", "d"), "d");
    EXPECT_EQ(book.Language, 1);
}

TEST_F(MsgbookTest, UnreadableFileGivesTheReadersReason)
{
    const auto folder = dir / "folder.msg";
    std::filesystem::create_directory(folder);
    TMsgBook book;
    EXPECT_FALSE(book.Load(folder.string()));
    EXPECT_EQ(book.LastError, "[X] Cannot open file \"" + folder.string() + "\".");
}

TEST_F(MsgbookTest, UnsupportedLanguageGivesDefaults)
{
    TMsgBook book;
    ASSERT_TRUE(Load(book, "h\na\tA\tB\tC\n"));
    // A fresh book is at language 0 and returns defaults until SetLanguage succeeds; language
    // names match in any case.
    EXPECT_EQ(book.Get("a", "d"), "d");
    EXPECT_TRUE(book.SetLanguage("SIMPLIFIED_Chinese"));
    EXPECT_EQ(book.Get("a", "d"), "C");
    EXPECT_FALSE(book.SetLanguage("Klingon"));
    // The rejected name is quoted in lower case, and the language falls back to 0.
    EXPECT_EQ(book.LastError, "[X] unsupported language : klingon");
    EXPECT_EQ(book.Language, 0);
    EXPECT_EQ(book.Get("a", "d"), "d");
}

TEST_F(MsgbookTest, MsgTextPrefersTheProgramBook)
{
    ASSERT_TRUE(Load(SysMsgBook, "h\nk\tGeneral\tG2\tG3\nonly\tSys\tS2\tS3\n"));
    ASSERT_TRUE(Load(AppMsgBook, "h\nk\t\tA2\tA3\n"));
    SysMsgBook.SetLanguage("english");
    AppMsgBook.SetLanguage("english");
    // The program book's empty English text for k gives way to the system book's text.
    EXPECT_EQ(MsgText("k", "D"), "General");
    EXPECT_EQ(MsgText("only", "D"), "Sys");
    EXPECT_EQ(MsgText("none", "D"), "D");
    AppMsgBook.SetLanguage("traditional_chinese");
    // A non-empty text in the program book's language wins.
    EXPECT_EQ(MsgText("k", "D"), "A2");
}
