/*
 * Checks how TLogFile builds, cuts, copies and saves its lines, and how THtmlFile turns table
 * calls into log lines. Each line is the current prefix followed by the text. A fresh log has no
 * prefix, while Init and SetIndent give one space plus four per indent level. Formatted adds keep
 * at most 255 characters after the prefix, and a disabled log ignores adds. THtmlFile rows come
 * from a string of '#'-separated cells, and malformed input raises tw::Error and leaves the file
 * empty.
 */
#include "core/Htmlfile.h"
#include "core/Logfile.h"

#include "platform/Error.h"
#include "tests/support/ExceptionText.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

TEST(LogfileTest, PrefixFollowsConstructionInitAndIndent)
{
    TLogFile log;
    log.Add("a");
    // Init drops the line added before it and sets the one-space prefix of indent 0.
    log.Init();
    log.Add("b");
    // Indent 2 gives 1 + 4*2 = 9 spaces, the prefix AddLine puts before 'c'.
    log.SetIndent(2);
    log.AddLine("c");
    EXPECT_EQ(log.Lines(), (Lines{" b", "         c"}));
    EXPECT_EQ(log.Indent(), 2);
}

TEST(LogfileTest, PrintfCutsFormattedTextAfterThePrefix)
{
    TLogFile log;
    log.SetIndent(1);
    // Indent 1 gives a five-space prefix; the 300-character text keeps 255 characters after it,
    // and so does the 256-character one below.
    log.Printf("%s", std::string(300, 'x').c_str());
    log.Printf("%d-%s", 42, "ok");
    log.AddF("%s", std::string(256, 'z').c_str());
    ASSERT_EQ(log.Count(), 3);
    EXPECT_EQ(log.Lines()[0], "     " + std::string(255, 'x'));
    EXPECT_EQ(log.Lines()[1], "     42-ok");
    EXPECT_EQ(log.Lines()[2], "     " + std::string(255, 'z'));

    // A character cut in two by the limit is dropped, not left broken.
    log.Init();
    // 254 bytes plus a three-byte sequence make 257; keeping 255 would end inside the sequence, so
    // its partial byte is dropped as well.
    log.Printf("%s%s", std::string(254, 'y').c_str(), "\xE4\xB8\xAD");
    EXPECT_EQ(log.Lines()[0], " " + std::string(254, 'y'));
}

TEST(LogfileTest, DisabledLogAddsNothingButReportsItsCount)
{
    TLogFile log;
    log.Add("kept");
    log.Disable();
    log.Add("x");
    log.Printf("%s", "y");
    // While disabled, AddStrings adds nothing but still returns the line count, here the one kept
    // line.
    EXPECT_EQ(log.AddStrings({"p", "q"}), 1);
    EXPECT_EQ(log.Count(), 1);
    log.Enable();
    EXPECT_EQ(log.AddStrings({"p", "q"}), 3);
    log.Init();
    EXPECT_TRUE(log.IsEnabled());
    EXPECT_EQ(log.Count(), 0);
}

TEST(LogfileTest, AppendAndAssignCopyLinesWithoutPrefix)
{
    TLogFile source;
    source.Add("a");
    source.Add("b");
    TLogFile target;
    target.SetIndent(0);
    target.Add("t");
    // Appended lines are copied as stored, so they get none of this log's prefix.
    target.Append(source);
    EXPECT_EQ(target.Lines(), (Lines{" t", "a", "b"}));
    target.Assign(source);
    // Assigning a log to itself leaves its lines unchanged.
    target.Assign(target);
    EXPECT_EQ(target.Lines(), (Lines{"a", "b"}));
    target.Add("c");
    EXPECT_EQ(target.Lines().back(), " c"); // the prefix stayed
    EXPECT_EQ(source.GetText(), "a\nb\n");
}

TEST(LogfileTest, SavedFilesEndLinesInCrLf)
{
    twtest::TempDir dir;
    TLogFile log;
    log.Add("a");
    log.Add("中文");
    EXPECT_TRUE(log.SaveToFile((dir / "log.txt").string()));
    // The plain save writes the text bytes with no mark; only the encoded save adds the UTF-8 byte
    // order mark.
    EXPECT_EQ(twtest::ReadFileBytes(dir / "log.txt"), "a\r\n中文\r\n");
    EXPECT_TRUE(log.SaveToFileEncoded((dir / "log.htm").string(), TTextEncoding::Utf8));
    EXPECT_EQ(twtest::ReadFileBytes(dir / "log.htm"), "\xEF\xBB\xBF" "a\r\n中文\r\n");
    // Saving into a folder that does not exist raises tw::Error instead of returning false.
    EXPECT_THROW(log.SaveToFile((dir / "missing" / "log.txt").string()), tw::Error);
}

TEST(HtmlfileTest, TableLinesCarryTheLogPrefix)
{
    THtmlFile html;
    html.BeginTable("cate");
    html.Add_TableCaption("cap", "Title", 3);
    // A fresh THtmlFile has an empty prefix, so these lines start at column one.
    html.EndTable(0);
    EXPECT_EQ(html.Lines(), (Lines{"<table class=\"cate\" >", "<tr class=\"cap\"><td colspan=\"3\">Title</td></tr>",
                                   "</table>"}));
    html.Init();
    // EndTable(n) adds n '<p> </p>' lines after the closing tag, each with the one-space prefix
    // Init set.
    html.EndTable(2);
    EXPECT_EQ(html.Lines(), (Lines{" </table>", " <p> </p>", " <p> </p>"}));
}

TEST(HtmlfileTest, RowsRenderClassesAndSpansInOrder)
{
    // Cells read 'class|span|text'; '.' means no class or span, an empty row class gives a bare
    // tr, spans accept upper case, and empty cells after '#' are skipped.
    const struct {
        const char* rowClass;
        const char* cells;
        const char* line;
    } cases[] = {
        {"", "x|.|1#y|c2,r3|2",
         "<tr><td class=\"x\"> 1</td><td class=\"y\" colspan=\"2\" rowspan=\"3\"> 2</td></tr>"},
        {"cate_h", "name|.|Name#val|c2|Value",
         "<tr  class=\"cate_h\"><td class=\"name\"> Name</td><td class=\"val\" colspan=\"2\"> Value</td></tr>"},
        {"", ".|R2,C1|&nbsp;##", "<tr><td rowspan=\"2\"> &nbsp;</td></tr>"},
    };
    for (const auto& c : cases) {
        THtmlFile html;
        html.Add_TableRow(c.rowClass, c.cells);
        ASSERT_EQ(html.Count(), 1);
        EXPECT_EQ(html.Lines()[0], c.line);
    }
}

TEST(HtmlfileTest, MalformedRowsAndSpansRaiseAndAddNothing)
{
    const std::string rowError = "System Error ! { THtmlFile::Add_TableRow, ";
    const std::string spanError = "System Error ! { THtmlFile::GetSpan, ";
    // A row needs at least one cell, and a cell with an empty or a fourth field is rejected; span
    // errors quote the bad token in lower case.
    const struct {
        const char* cells;
        std::string message;
    } cases[] = {
        {"", rowError + "83}\n\ninvalid table row of html : "},
        {"##", rowError + "83}\n\ninvalid table row of html : ##"},
        {"a|.|1#x||1", rowError + "101}\n\ninvalid td-definition : x||1"},
        {"x|.|1|extra", rowError + "101}\n\ninvalid td-definition : x|.|1|extra"},
        {"x|c|1", spanError + "62}\n\ninvalid table span  : c"},
        {"x|z2|1", spanError + "67}\n\ninvalid table span  : z2"},
        {"x|c2,Z|1", spanError + "62}\n\ninvalid table span  : z"},
    };
    for (const auto& c : cases) {
        THtmlFile html;
        // Nothing is added even when earlier cells of the row were valid.
        EXPECT_EQ(twtest::ExceptionText([&] { html.Add_TableRow("r", c.cells); }), c.message) << c.cells;
        EXPECT_EQ(html.Count(), 0) << c.cells;
    }
}

TEST(HtmlfileTest, GetSpanReadsNumberTextsAndLaterTokensWin)
{
    const struct {
        const char* span;
        int columns, rows;
    } cases[] = {{".", 1, 1}, {"", 1, 1}, {"c2", 2, 1}, {"r3", 1, 3}, {"c2,r2", 2, 2}, {"c2,c4", 4, 1}, {"c1a", 26, 1}};
    // Spans default to 1 by 1, a later token of the same letter replaces an earlier one, and the
    // number text '1a' gives 26, so it is not read as plain decimal.
    for (const auto& c : cases) {
        int columns = 0, rows = 0;
        THtmlFile::GetSpan(c.span, columns, rows);
        EXPECT_EQ(columns, c.columns) << c.span;
        EXPECT_EQ(rows, c.rows) << c.span;
    }
}

} // namespace
