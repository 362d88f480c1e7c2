/*
 * Checks the grid table's confirm reports and its per-column status queries against the confirm
 * description. ConfirmTables writes the message book as UTF-16LE into a temporary folder, loads
 * it, chooses a language, then loads the grids, fills defaults and overrides four values, so every
 * report test starts from the same value tree. Its destructor swaps the global book for another
 * path in that folder and clears the error box handler. ColumnStatus builds its grids at
 * construction, points grid G1 at its own value tree and records each error box text. Thrown
 * errors are turned into their text by ExceptionText so messages can be compared exactly.
 */
#include "tests/appmodel/GridFixture.h"

#include "core/Global.h"
#include "core/Htmlfile.h"
#include "core/Msgbook.h"
#include "tests/support/TempDir.h"
#include "tools/datapack/Utf16Text.h"

#include "expr/Dbgflags.h"
#include "tests/support/ExceptionText.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using gridtest::GridData;
using gridtest::LoadedGrids;

// Reads the whole file in binary mode, so line endings and encoded bytes reach the comparison
// unchanged. A file that cannot be opened gives an empty string.
std::string ReadText(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The confirm fixture loaded with its message book in one language, and the values it reports.
class ConfirmTables : public ::testing::Test {
protected:
    // The book is loaded and its language set before the grids are built. The values below are
    // applied after LoadDefault, so they override the defaults it just wrote.
    void Load(const char* language)
    {
        const auto bookPath = folder / "confirm.msg";
        // The book is kept as UTF-8 text in the test data and is encoded to UTF-16LE here, before
        // AppMsgBook reads it from the temporary folder.
        std::ofstream(bookPath, std::ios::binary) << EncodeUtf16Le(ReadText(GridData("confirm_book.txt")), false);
        // AppMsgBook is global, so the book and language chosen here stay in force across tests
        // until the destructor replaces the book.
        ASSERT_TRUE(AppMsgBook.Load(bookPath.string())) << AppMsgBook.LastError;
        ASSERT_TRUE(AppMsgBook.SetLanguage(language));
        grids = std::make_unique<LoadedGrids>(GridData("confirm.xml"));
        ASSERT_TRUE(grids->loaded) << grids->table.Log.GetText();
        grids->table.LoadDefault(values);
        // The golden reports are built from these four values, so changing any of them means
        // regenerating both golden files for both languages.
        values.SetInt("cfg/mode", 2);
        values.SetInt("G1/F/a", 1);
        values.SetInt("G1/D/m", 2);
        values.SetInt("G1/D/l", 12);
    }
    // Undoes the global state that Load and ColumnStatus-style handlers can leave behind. Members
    // are destroyed only after this body runs, so folder still exists when it is used here.
    ~ConfirmTables() override
    {
        AppMsgBook.Load((folder / "none.msg").string());
        SetErrorBoxHandler(nullptr);
    }

    // Compares the report byte for byte with the golden file, which is read in binary. The golden
    // name is streamed with the failure so the report that differs is named.
    void ExpectGolden(const std::string& actual, const std::string& golden)
    {
        const std::string expected = ReadText(GridData(golden));
        EXPECT_EQ(actual, expected) << golden;
        // A differing report is left beside the temporary files for a look.
        if (actual != expected)
            std::ofstream(std::filesystem::temp_directory_path() / (golden + ".actual"), std::ios::binary) << actual;
    }

    // Builds the text report and then the HTML report from the same table and values. For example,
    // a goldenBase of "confirm_en" is checked against confirm_en.txt and confirm_en.html.
    void ExpectReports(const char* language, const std::string& goldenBase)
    {
        Load(language);
        TLogFile text;
        grids->table.ConfirmTable_ToText(values, text);
        ExpectGolden(text.GetText(), goldenBase + ".txt");
        THtmlFile html;
        grids->table.ConfirmTable_ToHtml(values, html);
        ExpectGolden(html.GetText(), goldenBase + ".html");
    }

    // This folder holds the written message book for the fixture's whole lifetime.
    twtest::TempDir folder;
    // Held by pointer so the grids are built only inside Load, after the message book and language
    // are set. Tests that never call Load leave it null.
    std::unique_ptr<LoadedGrids> grids;
    TTreeStream values;
};

// Besides the golden reports, column 1 of G1/F carries a caption and column 2 an empty one after
// the English load.
TEST_F(ConfirmTables, EnglishReportsMatchTheirGoldenFiles)
{
    ExpectReports("english", "confirm_en");
    const TGridOptionItem& f = *grids->table.FindGrid("G1")->FindOption("F");
    EXPECT_EQ(f.Columns[1].Text, "Long caption");
    EXPECT_EQ(f.Columns[2].Text, "");
}

// The same book and description in traditional Chinese. The confirm_zh golden files fix how
// columns are padded when captions are multibyte.
TEST_F(ConfirmTables, ChineseReportsPadByCharacters)
{
    ExpectReports("traditional_chinese", "confirm_zh");
}

// A text report built in between must leave nothing behind that changes the next HTML report, so
// both HTML outputs must be identical.
TEST_F(ConfirmTables, TheTextReportThenTheHtmlReportRebuildTheSameTables)
{
    Load("english");
    THtmlFile first;
    grids->table.ConfirmTable_ToHtml(values, first);
    TLogFile text;
    grids->table.ConfirmTable_ToText(values, text);
    THtmlFile second;
    grids->table.ConfirmTable_ToHtml(values, second);
    EXPECT_EQ(first.GetText(), second.GetText());
}

// Row 0 is already taken by F, so giving B the same row makes the grid array generation throw. The
// exception text adds the thrower and a number in front of the message, while LastError keeps only
// the message. Nothing is written to the text log.
TEST_F(ConfirmTables, ARowTakenTwiceThrowsAndLeavesNoTablesForTheNextReport)
{
    Load("english");
    TXf_Grid& g1 = *grids->table.FindGrid("G1");
    g1.FindOption("B")->Row = "0";
    TLogFile text;
    EXPECT_EQ(twtest::ExceptionText([&] { g1.ConfirmTable_ToText(values, text); }),
              "System Error ! { TXf_Grid::ConfirmTable_GenGridArray, 2745}\n\n"
              "UI.Grid.Row[0].Name = \"B\"\n\n is redefined as \"F\" ");
    EXPECT_EQ(g1.LastError, "UI.Grid.Row[0].Name = \"B\"\n\n is redefined as \"F\" ");
    EXPECT_EQ(text.Count(), 0);

    // With B moved to row 2, the next report must equal one from a freshly loaded description.
    // This shows that the failed run left no partial tables for the next report.
    g1.FindOption("B")->Row = "2";
    TLogFile again;
    grids->table.ConfirmTable_ToText(values, again);
    TLogFile fresh;
    LoadedGrids reloaded(GridData("confirm.xml"));
    reloaded.table.ConfirmTable_ToText(values, fresh);
    EXPECT_EQ(again.GetText(), fresh.GetText());
}

// F is given the non-numeric row "x". The resulting row definitions run B, F, R after two unnamed
// ones.
TEST_F(ConfirmTables, ARowThatIsNoNumberGoesBelowTheLastRow)
{
    Load("english");
    TXf_Grid& g1 = *grids->table.FindGrid("G1");
    g1.FindOption("F")->Row = "x";
    // ConfirmTable_GenGridArray is called directly here, so the grid's value tree and the shared
    // GridDynaExpr symbol tree are set by hand first. The symbol tree is cleared afterwards so
    // later code does not see these values.
    g1.ValueTreeRoot = &values;
    GridDynaExpr().SetSymbolTree(&values);
    g1.ConfirmTable_GenGridArray();
    GridDynaExpr().SetSymbolTree(nullptr);
    const TGuiGridDef* t = g1.FindGuiGridDef("T");
    ASSERT_NE(t, nullptr);
    std::vector<std::string> rows;
    for (const TGuiRowDef& row : t->Rows)
        rows.push_back(row.Name);
    EXPECT_EQ(rows, (std::vector<std::string>{"", "", "B", "F", "R"}));
    // The cell table has one row more than the five row definitions.
    EXPECT_EQ(t->CellTable->RowCount(), 6);
}

// Queries column 0 and returns the text of the exception this throws. The exists and ticked
// results are discarded.
std::string ErrorOfStatus(TXf_Grid& grid, TGridOptionItem& option)
{
    bool exists = false;
    bool ticked = false;
    return twtest::ExceptionText([&] { grid.FlagCol_GetStatus(option, 0, exists, ticked); });
}

class ColumnStatus : public ::testing::Test {
protected:
    ColumnStatus()
    {
        grids.table.LoadDefault(values);
        g.ValueTreeRoot = &values;
        // The handler captures this, so the destructor clears it before boxes is destroyed.
        SetErrorBoxHandler([this](const std::string& text, const std::string&) { boxes.push_back(text); });
    }
    ~ColumnStatus() override { SetErrorBoxHandler(nullptr); }

    // Members are initialized in declaration order, so grids is loaded before g looks up G1 in it.
    LoadedGrids grids{GridData("confirm.xml")};
    TXf_Grid& g = *grids.table.FindGrid("G1");
    TTreeStream values;
    std::vector<std::string> boxes;
};

// LockFlag follows the last IsColumnLocked result: it is set after "true" and cleared again after
// "hide".
TEST_F(ColumnStatus, LockWordsThatNameNoConditionLockNothing)
{
    TGridOptionItem& f = *g.FindOption("F");
    TBitItem& a = f.Columns[0];
    EXPECT_FALSE(g.IsColumnLocked(f, a));
    a.LockText = "true";
    EXPECT_TRUE(g.IsColumnLocked(f, a));
    EXPECT_TRUE(a.LockFlag);
    a.LockText = "On";
    values.SetInt("G1/F/a", 1);
    EXPECT_TRUE(g.IsColumnLocked(f, a));
    a.LockText = "hide";
    EXPECT_FALSE(g.IsColumnLocked(f, a));
    EXPECT_FALSE(a.LockFlag);
}

// Column 1 exists only once a is 1. A column whose State is -1 never exists. The call writes
// exists itself rather than leaving its starting true in place.
TEST_F(ColumnStatus, FlagsColumnsHiddenByTheirConditionDoNotExist)
{
    TGridOptionItem& f = *g.FindOption("F");
    bool exists = true;
    bool ticked = false;
    g.FlagCol_GetStatus(f, 1, exists, ticked);
    EXPECT_FALSE(exists); // "on" needs a = 1
    values.SetInt("G1/F/a", 1);
    g.FlagCol_GetStatus(f, 1, exists, ticked);
    EXPECT_TRUE(exists);
    EXPECT_TRUE(ticked);
    f.Columns[2].State = -1;
    g.FlagCol_GetStatus(f, 2, exists, ticked);
    EXPECT_FALSE(exists);
}

// An m with no list item makes the text the message id plus a blank, while ScratchText holds the
// full message. For column 1, a range value of 99 makes the call return false and show the raw
// number.
TEST_F(ColumnStatus, ListColumnsShowTheItemOfTheStoredValue)
{
    TGridOptionItem& d = *g.FindOption("D");
    bool exists = false;
    std::uint32_t color = 0;
    std::string text;
    values.SetInt("G1/D/m", 1);
    g.DimCol_GetStatus(d, 0, exists, color, text);
    EXPECT_TRUE(exists);
    EXPECT_EQ(text, "On");
    EXPECT_EQ(color, 0xFFFFFFu);
    values.SetInt("G1/D/m", 5);
    g.DimCol_GetStatus(d, 0, exists, color, text);
    EXPECT_EQ(text, "{E730} ");
    EXPECT_EQ(g.ScratchText, "{E730} G1/D => m => bind( mode).List[5] is not available !");
    values.SetInt("G1/D/l", 99);
    EXPECT_FALSE(g.DimCol_GetStatus(d, 1, exists, color, text));
    EXPECT_EQ(text, "99");
    g.DimCol_GetStatus(d, 2, exists, color, text);
    EXPECT_FALSE(exists);
}

// Column 1 reads on while the stored group selects it and off once G1/R's children are cleared.
// FlagCol_GetStatus refuses radio-group options with a not-ready message.
TEST_F(ColumnStatus, RadioColumnsAreOnWhenTheirGroupChoosesThem)
{
    TGridOptionItem& r = *g.FindOption("R");
    bool exists = false;
    std::string text;
    EXPECT_TRUE(g.DimCol_CmpIdxOfRadioGroup(r, 1, exists, text));
    EXPECT_EQ(text, "on");
    values.Find("G1/R")->ClearChildren();
    EXPECT_FALSE(g.DimCol_CmpIdxOfRadioGroup(r, 1, exists, text));
    EXPECT_EQ(text, "off");
    EXPECT_EQ(ErrorOfStatus(g, r), "FlagCol_GetStatus(radio_group)  not ready !");
}

// Unlike the grid's other "not ready" messages, the status queries put two blanks before "not".
TEST_F(ColumnStatus, QueriesOfAnotherTypeNameItWithTwoBlanks)
{
    TGridOptionItem& d = *g.FindOption("D");
    TGridOptionItem& r = *g.FindOption("R");
    bool exists = false;
    std::uint32_t color = 0;
    std::string text;
    EXPECT_EQ(twtest::ExceptionText([&] { g.DimCol_GetStatus(r, 0, exists, color, text); }), "DimCol_GetStatus(radio_group)  not ready !");
    EXPECT_EQ(twtest::ExceptionText([&] { g.DimCol_CmpIdxOfRadioGroup(d, 0, exists, text); }), "DimCol_CmpIdxOfRadioGroup(2dim)  not ready !");
    // An unknown bind type on a 2dim column adds a ".bind(...)" part, naming that type, to the
    // message.
    d.Columns[0].BindType = "bogus";
    EXPECT_EQ(twtest::ExceptionText([&] { g.DimCol_GetStatus(d, 0, exists, color, text); }), "DimCol_GetStatus(2dim).bind(bogus)  not ready !");
}

// Captions are trimmed. $text_list(category.option) looks up that option's value in TextList, and
// blanks inside the parentheses and text after them are ignored. Each malformed form returns a
// fixed $text_list(eN) and raises one error box, in case order: a blank before the parenthesis
// gives e0, a missing close gives e1, a name without a dot e2, an unknown category e3 and an
// unknown option e4.
TEST_F(ColumnStatus, DynamicCaptionsReadAnotherOptionsValue)
{
    TGridOptionItem option;
    // These are pipe-separated value:text pairs. With cfg/mode set to 1, a well-formed reference
    // resolves to "Low".
    option.TextList = "|0:Off|1:Low|2:High|";
    values.SetInt("cfg/mode", 1);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"  Plain  ", "Plain"},
        {"$text_list(cfg.mode)", "Low"},
        {"$text_list( cfg.mode ) extra", "Low"},
        {"$text_list (cfg.mode)", "$text_list(e0)"},
        {"$text_list(cfg.mode", "$text_list(e1)"},
        {"$text_list(cfgmode)", "$text_list(e2)"},
        {"$text_list(none.mode)", "$text_list(e3)"},
        {"$text_list(cfg.other)", "$text_list(e4)"},
    };
    for (const auto& [caption, expected] : cases) {
        option.Text = caption;
        EXPECT_EQ(g.GetDynaTextOfOption(option), expected) << caption;
    }
    EXPECT_EQ(boxes, (std::vector<std::string>{"syntax error of dynamic_text : $text_list (cfg.mode)",
                                               "syntax error of dynamic_text : $text_list(cfg.mode",
                                               "invalid name of ref-option :cfgmode", "category not ready :none",
                                               " [X] TXf_Grid::GetDynaTextOfOption(2570)\n option not ready :other"}));
    // Value 0 at the start of a list with no leading pipe is not found and gives e99, while value
    // 1 after a pipe is found. The text after the colon keeps its leading blank.
    EXPECT_EQ(TXf_Grid::GetTextOfTextList(0, "0:Off|1:On"), "$text_list(e99)");
    EXPECT_EQ(TXf_Grid::GetTextOfTextList(1, "0:Off|1: On"), " On");
}

TEST(StripControlSuffix, DropsTheLastFiveCharacters)
{
    EXPECT_EQ(StripControlSuffix("Main_def_"), "Main");
    // An input shorter than five characters gives an empty string.
    EXPECT_EQ(StripControlSuffix("abc"), "");
    EXPECT_EQ(StripControlSuffix("模式_def_"), "模式");
}

} // namespace
