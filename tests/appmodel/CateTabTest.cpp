/*
 * Tests the category table. It loads the categories of a description root, walks them with First
 * and Next, and selects or looks up categories and "category/option" paths while ignoring case. It
 * also runs defaults, packing, voice-reference collection and text or HTML reports over every
 * category in turn. The fixture sets the table's value tree and then loads cate_basic.xml. The
 * CateTabLoad tests build small descriptions inline to probe duplicate names, a root without
 * categories, unsupported types, and how each category's log is copied into the table log.
 */
#include "appmodel/Xf_catetab.h"
#include "core/Htmlfile.h"
#include "core/Treestream.h"
#include "platform/Error.h"
#include "tests/appmodel/AppmodelTestFiles.h"
#include "tests/appmodel/FakeHeaderStore.h"
#include "tests/support/FakeSectionTable.h"

#include <gtest/gtest.h>

namespace {

using twtest::XmlText;

// First restarts the walk and Next gives null after the last category, which ends the loop. Both
// move the table's walk cursor, so a caller's own walk is lost.
std::vector<std::string> WalkNames(TXf_CateTab& table)
{
    std::vector<std::string> names;
    for (TXf_Cate* category = table.First(); category != nullptr; category = table.Next())
        names.push_back(category->Name());
    return names;
}

class CateTab : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(xml.LoadFromFile(twtest::CateFixture("cate_basic.xml"))) << xml.LastError;
        table.SetValueTree(&own);
        ASSERT_TRUE(table.Load(xml, "N6V73KT")) << table.Log().GetText();
    }

    TXmlFile xml;
    TTreeStream own;
    TXf_CateTab table;
};

} // namespace

TEST_F(CateTab, CategoriesWalkInCodeUnitOrderWithNodesInTheOwnTree)
{
    // "A" (0x41) sorts before "b" (0x62) by code unit. FindCate("B") below still finds "b" because
    // lookups ignore case.
    EXPECT_EQ(WalkNames(table), (std::vector<std::string>{"A", "b"}));
    EXPECT_NE(own.Find("A/vol"), nullptr);
    EXPECT_NE(own.Find("b/power_on"), nullptr);
    EXPECT_EQ(table.FindCate("B")->GetCateNodeText("text", ""), "Sounds");
}

TEST_F(CateTab, LookupsIgnoreCase)
{
    EXPECT_EQ(table.FindCate("a")->Name(), "A");
    EXPECT_EQ(table.FindCate("nothing"), nullptr);
    TXf_Cate* selected = table.SelectCate("B");
    EXPECT_EQ(selected, table.CurrentCate());
    EXPECT_EQ(selected->Name(), "b");
    // A path is split at the slash and both parts are matched ignoring case. A space before the
    // slash is tolerated but one after it is not. A path without a category part, or with an
    // unknown category, gives null.
    EXPECT_EQ(table.FindOption("a/VOL")->name, "vol");
    EXPECT_EQ(table.FindOption("a /vol")->name, "vol");
    EXPECT_EQ(table.FindOption("a/ vol"), nullptr);
    EXPECT_EQ(table.FindOption("vol"), nullptr);
    EXPECT_EQ(table.FindOption("x/vol"), nullptr);
}

TEST_F(CateTab, ClearEndsTheWalkAndTheSelection)
{
    table.First();
    table.SelectCate("A");
    // Clear drops the categories and also resets the walk cursor and the current selection, so
    // both give null afterwards.
    table.Clear();
    EXPECT_EQ(table.CurrentCate(), nullptr);
    EXPECT_EQ(table.Next(), nullptr);
    EXPECT_EQ(table.First(), nullptr);
    EXPECT_TRUE(table.GetCategories().empty());
}

TEST_F(CateTab, DefaultsPackAndVoiceReferencesRunOverAllCategories)
{
    TTreeStream values;
    table.InitDefaults(values);
    // Checking after filling defaults leaves the defaults in place: vol 3, Rate 1, low_battery "no
    // sound".
    table.CheckValues(values);
    EXPECT_EQ(values.GetInt("A/vol", -1), 3);
    EXPECT_EQ(values.GetInt("A/Rate", -1), 1);
    EXPECT_EQ(values.GetString("b/low_battery"), "no sound");

    values.SetString("b/power_on", "hello.wav");
    FakeSectionTable sections;
    // hello.wav is registered at 0x2000, so power_on packs 8192. low_battery holds "no sound" and
    // packs 0.
    sections.AddSection("hello.wav", 0x2000);
    FakeHeaderStore header;
    table.SaveToROM(values, 0, {header, &sections});
    // Category A packs before b, and A's options follow code-unit order: "R" < "h" < "m" < "v".
    // "hidden" is packed although the text report lists only three options for A.
    EXPECT_EQ(header.Calls, (std::vector<std::string>{
                                "select 0x11,0x03,1 = 1 (Rate)",
                                "int 0x12,0xFF,0 = 0 (hidden)",
                                "select 0x11,0x01,0 = 1 (mode)",
                                "int 0x10,0xFF,0 = 3 (vol)",
                                "voice 0x24,0xFFFFFFFF,0 = 0 (low_battery)",
                                "voice 0x20,0xFFFFFFFF,0 = 8192 (power_on)",
                            }));

    // There is one reference per voice option across all categories, in walk order. Collecting
    // again from an empty tree still gives two references, now with empty file names, so the list
    // is rebuilt on each call rather than appended to.
    EXPECT_EQ(table.CollectVoiceRefs(values), 2);
    EXPECT_EQ(table.VoiceRefs()[0].fileName, "no sound");
    EXPECT_EQ(table.VoiceRefs()[1].fileName, "hello.wav");
    TTreeStream empty;
    EXPECT_EQ(table.CollectVoiceRefs(empty), 2);
    EXPECT_EQ(table.VoiceRefs()[0].fileName, "");
    EXPECT_EQ(table.VoiceRefs()[1].fileName, "");
}

TEST_F(CateTab, TextReportOfAllCategories)
{
    TTreeStream values;
    table.InitDefaults(values);
    TLogFile log;
    table.ConfirmTable_ToText(values, log);
    // Each category prints its name, then braces around its option lines. Each option line is
    // followed by an indented blank line, and a rule of 67 dashes closes the category. Numbering
    // restarts at (1) in b.
    const std::string dashes = " " + std::string(67, '-');
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               " A", " {",
                               "     (1) Mode = { On }", "     ",
                               "     (2) Volume = { 30 units }", "     ",
                               "     (3) Play rate = { 16 kHz #1 }", "     ",
                               " }", dashes,
                               " b", " {",
                               "     (1) Power-on sound = { default }", "     ",
                               "     (2) Low-battery sound = { no sound (file) }", "     ",
                               " }", dashes,
                           }));
}

TEST_F(CateTab, HtmlReportHasOneTablePerCategory)
{
    TTreeStream values;
    table.InitDefaults(values);
    THtmlFile html;
    table.ConfirmTable_ToHtml(values, html);
    std::vector<std::string> captions;
    for (const std::string& line : html.Lines()) {
        if (line.find("cate_title") != std::string::npos)
            captions.push_back(line);
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"<tr class=\"cate_title\"><td colspan=\"4\">Option Set : A</td></tr>",
                                                  "<tr class=\"cate_title\"><td colspan=\"4\">Option Set : b</td></tr>"}));
    // A "#" in a display value comes out as "*" in HTML: the text report's "16 kHz #1" appears
    // here as "16 kHz *1".
    EXPECT_NE(html.GetText().find("<td class=\" cate_c4\"> 16 kHz *1</td>"), std::string::npos);
}

TEST(CateTabLoad, TheLaterOfTwoCategoriesWithOneNameIsLoaded)
{
    // Both categories are named "c". The second replaces the first, so only its option "second"
    // can be found.
    XmlText doc("<R><category><name>c</name><option><name>first</name><type>int</type></option></category>"
                "<category><name>c</name><option><name>second</name><type>int</type></option></category></R>");
    TTreeStream own;
    TXf_CateTab table;
    table.SetValueTree(&own);
    EXPECT_TRUE(table.Load(doc.xml, "R"));
    EXPECT_EQ(table.FindOption("c/first"), nullptr);
    EXPECT_NE(table.FindOption("c/second"), nullptr);
}

TEST(CateTabLoad, ADescriptionWithoutCategoriesFails)
{
    XmlText doc("<N6V73KT><grid><name>g</name></grid></N6V73KT>");
    TTreeStream own;
    TXf_CateTab table;
    table.SetValueTree(&own);
    // A root without any category element makes Load return false, and the message is both stored
    // as LastError and written to the table log.
    EXPECT_FALSE(table.Load(doc.xml, "N6V73KT"));
    EXPECT_EQ(table.LastError(), "category not found : N6V73KT");
    EXPECT_EQ(table.Log().Lines(), std::vector<std::string>{" category not found : N6V73KT"});
}

TEST(CateTabLoad, AnUnsupportedTypeKeepsTheCategoriesLoadedBefore)
{
    XmlText doc("<R><category><name>a</name><option><name>o</name><type>int</type></option></category>"
                "<category><name>b</name><option><name>o</name><type>hex</type></option></category>"
                "<category><name>c</name><option><name>o</name><type>int</type></option></category></R>");
    TTreeStream own;
    TXf_CateTab table;
    table.SetValueTree(&own);
    // The "hex" type in b throws tw::Error during the load. Category a, loaded before it, stays in
    // the table; c, after it, is never loaded.
    EXPECT_THROW(table.Load(doc.xml, "R"), tw::Error);
    EXPECT_EQ(WalkNames(table), std::vector<std::string>{"a"});
}

TEST(CateTabLoad, FindCateTakesTheFirstNameInCodeUnitOrder)
{
    XmlText doc("<R><category><name>function</name></category><category><name>Function</name></category></R>");
    TTreeStream own;
    TXf_CateTab table;
    table.SetValueTree(&own);
    table.Load(doc.xml, "R");
    // "Function" and "function" are separate keys. "F" (0x46) sorts before "f" (0x66), so the
    // case-insensitive search meets "Function" first.
    EXPECT_EQ(table.FindCate("FUNCTION")->Name(), "Function");
}

TEST(CateTabLoad, PackingCopiesTheCategoryLogsUpAfterEachCategory)
{
    XmlText doc("<R><category><name>c</name><option><name>o</name><type>int</type><default>xyz</default>"
                "<store>0x10,0xFF,0</store></option></category></R>");
    TTreeStream own;
    TXf_CateTab table;
    table.SetValueTree(&own);
    ASSERT_TRUE(table.Load(doc.xml, "R"));
    TTreeStream values;
    table.CollectVoiceRefs(values);
    FakeHeaderStore header;
    // A second argument of 1 packs nothing, so the invalid default is not even logged.
    table.SaveToROM(values, 1, {header, nullptr});
    EXPECT_EQ(table.Log().Count(), 0);
    table.SaveToROM(values, 0, {header, nullptr});
    // The category logs the bad default "xyz", and the table copies that log into its own after
    // the category is packed.
    EXPECT_EQ(table.Log().Lines(), std::vector<std::string>{" invalid default value of R.c.o : xyz"});
    table.SaveToROM(values, 0, {header, nullptr});
    // The table log is not cleared between passes. The first pass left one line, and the
    // category's log now holds two lines, one per pass, so the copy brings the total to 1 + 2 = 3.
    EXPECT_EQ(table.Log().Count(), 3);
    table.CollectVoiceRefs(values);
    // Collecting voice references empties both the table log and the category log.
    EXPECT_EQ(table.Log().Count(), 0);
    EXPECT_EQ(table.FindCate("c")->Log().Count(), 0);
}
