/*
 * Tests how a loaded category works with a separate value tree. It covers writing defaults with
 * their decoded store specifications, building display strings for int, select and voice options,
 * parsing item lists, and replacing list texts from the program book. It also covers packing
 * values and sound addresses into a header store, collecting voice references, building sorted
 * rows of visible options, range texts, and the text and HTML reports. The fixture loads one
 * category "c" whose option nodes go into own, while values are read and written below "c" in
 * values. A test therefore loads options first and then passes Node() or values to the method
 * under test.
 */
#include "appmodel/Xf_cate.h"
#include "core/Htmlfile.h"
#include "core/Msgbook.h"
#include "core/Treestream.h"
#include "platform/Error.h"
#include "tests/appmodel/AppmodelTestFiles.h"
#include "tests/appmodel/FakeHeaderStore.h"
#include "tests/support/ExceptionText.h"
#include "tests/support/FakeSectionTable.h"
#include "tools/datapack/Utf16Text.h"

#include <gtest/gtest.h>

namespace {

using twtest::XmlText;

// Every option gets the caption "<name> text", which is what the reports and voice labels below
// show.
std::string Option(const std::string& name, const std::string& type, const std::string& more = "")
{
    return "<option><name>" + name + "</name><text>" + name + " text</text><type>" + type + "</type>" + more + "</option>";
}

// One category "c" of a description; the values live in a separate tree below "c".
class CateValues : public ::testing::Test {
protected:
    void Load(const std::string& options)
    {
        // Each Load parses a new document; the category keeps the name "c" used in keys such as
        // "N6V73KT.c.i".
        doc_ = std::make_unique<XmlText>("<N6V73KT><category><name>c</name>" + options + "</category></N6V73KT>");
        cate.SetName("c");
        cate.Load(doc_->xml, doc_->xml.FindNode("N6V73KT/category"), &own.FindOrCreate("c"));
    }
    // "c" is created on first use, so a test can write values before any method has touched the
    // tree.
    TTreeStream& Node() { return values.FindOrCreate("c"); }
    // The display call may rewrite the option's value under Node(), as the int and default tests
    // below check.
    std::string Display(const std::string& name) { return cate.GetDisplayStrOfOption(name, Node()); }

    std::unique_ptr<XmlText> doc_;
    TTreeStream own;
    TTreeStream values;
    TXf_Cate cate;
};

// Loads a book for the test and empties it again afterwards.
class ScopedAppBook {
public:
    explicit ScopedAppBook(const std::string& records)
    {
        // The leading "h" line heads the book, and each record is a key followed by three
        // tab-separated texts.
        twtest::WriteFileBytes(dir_ / "app.msg", EncodeUtf16Le("h\n" + records, true));
        EXPECT_TRUE(AppMsgBook.Load((dir_ / "app.msg").string()));
        AppMsgBook.SetLanguage("english");
    }
    // The book is process-wide, so emptying it here keeps its entries out of later tests.
    ~ScopedAppBook() { AppMsgBook.Load((dir_ / "none.msg").string()); }

private:
    twtest::TempDir dir_;
};

} // namespace

TEST_F(CateValues, DefaultsAreWrittenWithTheirStoreSpecifications)
{
    // "0x1F" reads as 31. The store "0x10,0xFF,0" is written under the option as addr 16, mask 255
    // and shift 0.
    Load(Option("i", "int", "<default>0x1F</default><store>0x10,0xFF,0</store>") +
         Option("s", "select", "<default>2</default><store>0x11,0xFFFFFFFF,3</store>") + Option("v", "voice", "<store>0x20,0xFF,0</store>") +
         Option("w", "voice", "<default>no sound</default><store>0x24,0xFF,0</store>"));
    cate.InitDefaults(Node());
    EXPECT_EQ(values.GetInt("c/i", -1), 31);
    EXPECT_EQ(values.GetInt("c/s", -1), 2);
    // A voice option without a default gets the text "default"; one with a default keeps it, here
    // "no sound".
    EXPECT_EQ(values.GetString("c/v"), "default");
    EXPECT_EQ(values.GetString("c/w"), "no sound");
    EXPECT_EQ(values.GetInt("c/i/store/addr", -1), 16);
    EXPECT_EQ(values.GetInt("c/i/store/mask", 0), 255);
    // The mask 0xFFFFFFFF reads back as -1 through the signed 32-bit integer.
    EXPECT_EQ(values.GetInt("c/s/store/mask", 0), -1);
    EXPECT_EQ(values.GetInt("c/s/store/shift", 0), 3);
    EXPECT_EQ(cate.Log().Count(), 0);
}

TEST_F(CateValues, BadDefaultsAndStoresAreLoggedAndStoredAsZero)
{
    // "xyz" is not a number and 99999999999 does not fit 32 bits. The select option has no
    // default, and an empty default is also refused.
    Load(Option("i", "int", "<default>xyz</default><store>0x10,0xFF</store>") +
         Option("j", "int", "<default>99999999999</default><store>0x10,0xFF,32</store>") + Option("k", "select", "<store>0x12,0xFF,0</store>"));
    cate.InitDefaults(Node());
    // Every refused default is stored as 0.
    EXPECT_EQ(values.GetInt("c/i", -1), 0);
    EXPECT_EQ(values.GetInt("c/j", -1), 0);
    EXPECT_EQ(values.GetInt("c/k", -1), 0);
    // A store with only two parts writes no store node at all. A shift of 32 is logged but the
    // store node is still written, with shift 0.
    EXPECT_EQ(values.Find("c/i/store"), nullptr);
    EXPECT_EQ(values.GetInt("c/j/store/shift", -1), 0);
    EXPECT_EQ(cate.Log().Lines(), (std::vector<std::string>{
                                      "invalid default value of N6V73KT.c.i : xyz",
                                      "invalid store of /c/i : 0x10,0xFF",
                                      "invalid default value of N6V73KT.c.j : 99999999999",
                                      "invalid Store.Shift of /c/j : 32",
                                      "invalid default value of N6V73KT.c.k : ",
                                  }));
    // Messages are logged in option order, and LastError holds the last one.
    EXPECT_EQ(cate.LastError(), "invalid default value of N6V73KT.c.k : ");
}

TEST_F(CateValues, IntDisplayAppliesUnitAndPostfix)
{
    // v scales by unit 10 and picks a word from "unit|units". w's unit "x" is not numeric, and its
    // value shows unscaled with the whole postfix.
    Load(Option("v", "int", "<default>2</default><unit>10</unit><postfix>unit|units</postfix>") +
         Option("w", "int", "<default>1</default><unit>x</unit><postfix>ms</postfix>") + Option("bad", "int", "<default>xyz</default>"));
    struct Case {
        std::string option;
        std::int32_t value; // NoValue: absent
        std::string display;
    };
    // The traced values are: 3 × 10 = 30 "units"; 0 gives "0 unit"; an absent value falls back to
    // the default 2, giving 20 "units".
    const Case cases[] = {
        {"v", 3, "30 units"}, {"v", 0, "0 unit"}, {"v", TTreeStream::NoValue, "20 units"}, {"w", 5, "5 ms"}, {"w", 1, "1 ms"},
    };
    for (const Case& c : cases) {
        Node().SetInt(c.option, c.value);
        EXPECT_EQ(Display(c.option), c.display) << c.option << " " << c.value;
        // The value is held as its decimal text from now on.
        EXPECT_TRUE(Node().FindChild(c.option)->HasText());
    }
    // The bad default is shown as an error naming the stored value 0. LastError keeps the
    // offending text, and the value node is rewritten as "0".
    EXPECT_EQ(Display("bad"), "{Sys.Error} invalid value : 0");
    EXPECT_EQ(cate.LastError(), "invalid option value : xyz");
    EXPECT_EQ(Node().GetString("bad"), "0");
}

TEST_F(CateValues, AnAbsentValueIsStoredAsTheDecimalTextOfItsDefault)
{
    // The trailing-h form "1fh" also reads as 31, which selects item "31:x".
    Load(Option("h", "int", "<default>0x1F</default>") + Option("g", "select", "<default>1fh</default><items>31:x</items>"));
    EXPECT_EQ(Display("h"), "31");
    EXPECT_EQ(Display("g"), "x");
    EXPECT_EQ(Node().GetString("h"), "31");
    // The int's value is kept as decimal text. The select's value reads back as 31 too.
    EXPECT_EQ(Node().GetInt("g", -1), 31);
}

TEST_F(CateValues, SelectDisplayShowsTheListText)
{
    // m has items and a two-part postfix. n has no items element. d repeats the value 1.
    Load(Option("m", "select", "<default>0</default><items>0:Off|1:On</items><postfix>x|y</postfix>") +
         Option("n", "select", "<default>0</default>") + Option("d", "select", "<default>1</default><items>1:a|1:b|2:c</items>"));
    Node().SetInt("m", 1);
    // A select option shows the item text followed by the whole postfix, with "x|y" not split as
    // an int postfix is.
    EXPECT_EQ(Display("m"), "On x|y");
    TTreeStream::Strings lines;
    Node().GetStrings("m/List.Values", lines);
    EXPECT_EQ(lines, (TTreeStream::Strings{"0", "1"}));
    Node().GetStrings("m/List.Texts", lines);
    EXPECT_EQ(lines, (TTreeStream::Strings{"Off", "On"}));

    // No item has value 2, so the text is empty but the postfix still follows, and LastError names
    // the value.
    Node().SetInt("m", 2);
    EXPECT_EQ(Display("m"), " x|y");
    EXPECT_EQ(cate.LastError(), "m.get_list_text : no item for value(2)");

    // Without items, the error message itself becomes the display string.
    EXPECT_EQ(Display("n"), "[X] c.n.list.items not found !");
    EXPECT_EQ(cate.LastError(), "[X] c.n.list.items not found !");

    // The duplicate value stops the reading at item 1, so the display is empty and the lists end
    // with the two "1" entries; "2:c" is never listed.
    EXPECT_EQ(Display("d"), "");
    EXPECT_EQ(cate.LastError(), "d.get_list_text : duplicate values of items(1) b");
    Node().GetStrings("d/List.Values", lines);
    EXPECT_EQ(lines, (TTreeStream::Strings{"1", "1"}));
}

TEST_F(CateValues, ListItemErrorsStopTheReading)
{
    Load(Option("m", "select", "<items>0:a</items>"));
    struct Case {
        std::string items;
        std::int32_t value;
        std::string result;
        std::string error;
    };
    // In the first case item 0 matches value 0, yet the result is empty: the error in item 1
    // discards the whole list. Spaces around a value are accepted, but the text after the colon
    // keeps its leading space.
    const Case cases[] = {
        {"0:a|b|1:c", 0, "", "m.get_list_text : format error items(1) b"},
        {"0:a|x y:b", 0, "", "m.get_list_text : invalid value of items(1) x y:b"},
        {" 1 : one|2:two", 1, " one", ""},
        {"0x10:hex|2:", 16, "hex", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cate.ParseItems(Node().FindOrCreate("m"), "m", c.value, c.items), c.result) << c.items;
        EXPECT_EQ(cate.LastError(), c.error) << c.items;
    }
}

TEST_F(CateValues, BookListTextsReplaceTheXmlTextsOutsideReports)
{
    // Book entries are keyed by category and option, with ".list" for item texts and ".postfix"
    // for the postfix. An adv value goes in brackets after the option name.
    ScopedAppBook book("n6v73kt.c.m.list\tAus|An\tA\tA\nn6v73kt.c.t(v2).list\tx|y|z\tA\tA\nn6v73kt.c.u.list\tp|p\tA\tA\n"
                       "n6v73kt.c.w.postfix\tBook unit\tA\tA\n");
    Load(Option("m", "select", "<default>1</default><items>0:Off|1:On</items>") +
         Option("t", "select", "<default>1</default><items>0:Off|1:On</items><adv>v2</adv>") +
         Option("u", "select", "<default>1</default><items>0:Off|1:On</items>") + Option("w", "int", "<default>1</default><postfix>ms</postfix>"));
    // The book's "Aus|An" replaces the XML texts by position, so value 1 shows "An" and List.Texts
    // takes the book texts.
    EXPECT_EQ(Display("m"), "An");
    TTreeStream::Strings texts;
    Node().GetStrings("m/List.Texts", texts);
    EXPECT_EQ(texts, (TTreeStream::Strings{"Aus", "An"}));
    // The "v2" entry holds three texts for two items and is refused, so the XML "On" is shown. u's
    // entry is refused because its two texts are equal.
    EXPECT_EQ(Display("t"), "On");
    EXPECT_EQ(cate.LastError(), "t.get_list_text : N6V73KT.c.t(v2).list.count mismatched !");
    EXPECT_EQ(Display("u"), "On");
    EXPECT_EQ(cate.LastError(), "u.get_list_text : N6V73KT.c.u.list( item0 , item1 ) are the same !");
    // A book postfix replaces the XML "ms".
    EXPECT_EQ(Display("w"), "1 Book unit");

    // Reports use the XML texts whatever the books hold.
    TLogFile log;
    cate.ConfirmTable_ToText(values, log);
    EXPECT_EQ(log.Lines()[0], "(1) m text = { On }");
}

TEST_F(CateValues, VoiceDisplayShowsTheFileName)
{
    // Without a default the value shows "default". The postfix "(a|b)" is appended whole, as for
    // select options.
    Load(Option("v", "voice") + Option("w", "voice", "<default>beep.wav</default><postfix>(a|b)</postfix>"));
    EXPECT_EQ(Display("v"), "default");
    EXPECT_EQ(Display("w"), "beep.wav (a|b)");
    Node().SetString("w", "no sound");
    EXPECT_EQ(Display("w"), "no sound (a|b)");
}

TEST_F(CateValues, PackingStoresValuesAndSoundAddresses)
{
    // Each voice store has its own address. v5's 16-bit mask still receives the all-bits value -1.
    Load(Option("i", "int", "<default>7</default><store>0x10,0xFF,0</store>") +
         Option("s", "select", "<default>1</default><store>0x11,0x03,2</store>") +
         Option("v1", "voice", "<store>0x20,0xFFFFFFFF,0</store>") + Option("v2", "voice", "<store>0x24,0xFFFFFFFF,0</store>") +
         Option("v3", "voice", "<store>0x28,0xFFFFFFFF,0</store>") + Option("v4", "voice", "<store>0x2C,0xFFFFFFFF,0</store>") +
         Option("v5", "voice", "<store>0x30,0xFFFF,0</store>"));
    FakeSectionTable sections;
    sections.AddSection("/sounds/Beep.wav", 0x1000);
    FakeHeaderStore header;
    Node().SetInt("i", 0x5A);
    Node().SetString("v1", "default");
    // "beep.WAV" matches the section "/sounds/Beep.wav" registered at 0x1000, so the match ignores
    // case and the directory, and v2 packs 4096.
    Node().SetString("v2", "beep.WAV");
    Node().SetString("v3", "no sound");
    Node().SetString("v4", "other.wav");
    Node().SetString("v5", "");

    // With a second argument of 1 nothing is packed.
    cate.SaveToROM(Node(), 1, {header, &sections});
    EXPECT_EQ(header.Calls, std::vector<std::string>{});
    cate.SaveToROM(Node(), 0, {header, &sections});
    // "default" and an empty name pack all bits set, "no sound" and an unknown file 0.
    EXPECT_EQ(header.Calls, (std::vector<std::string>{
                                "int 0x10,0xFF,0 = 90 (i)",
                                "select 0x11,0x03,2 = 1 (s)",
                                "voice 0x20,0xFFFFFFFF,0 = -1 (v1)",
                                "voice 0x24,0xFFFFFFFF,0 = 4096 (v2)",
                                "voice 0x28,0xFFFFFFFF,0 = 0 (v3)",
                                "voice 0x2C,0xFFFFFFFF,0 = 0 (v4)",
                                "voice 0x30,0xFFFF,0 = -1 (v5)",
                            }));
}

TEST_F(CateValues, PackingLogsABadDefaultOnEveryPassAndLabelsEachStore)
{
    // Both options share address 0x10. Each header call carries its option name, so the two stores
    // can be told apart.
    Load(Option("a", "int", "<default>xyz</default><store>0x10,0xFF,0</store>") + Option("b", "int", "<default>1</default><store>0x10,0x01,0</store>"));
    FakeHeaderStore header;
    cate.SaveToROM(Node(), 0, {header, nullptr});
    cate.SaveToROM(Node(), 0, {header, nullptr});
    // The invalid default is logged once on each pass, so two passes leave two lines.
    EXPECT_EQ(cate.Log().Count(), 2);
    EXPECT_EQ(header.Calls, (std::vector<std::string>{
                                "int 0x10,0xFF,0 = 0 (a)",
                                "int 0x10,0x01,0 = 1 (b)",
                                "int 0x10,0xFF,0 = 0 (a)",
                                "int 0x10,0x01,0 = 1 (b)",
                            }));
}

TEST_F(CateValues, VoiceReferencesNameTheChosenFiles)
{
    // The book caption "Welcome" labels w. v has no entry and falls back to its XML caption.
    ScopedAppBook book("n6v73kt.c.w\tWelcome\tA\tA\n");
    Load(Option("i", "int") + Option("v", "voice") + Option("w", "voice"));
    Node().SetString("w", "hello.wav");
    std::vector<TVoiceOptionRef> refs;
    cate.CollectVoiceRefs(Node(), refs);
    ASSERT_EQ(refs.size(), 2u);
    // The int option gives no reference. The absent value of v gives an empty file name rather
    // than "default", and found stays false.
    EXPECT_EQ(refs[0].fileName, "");
    EXPECT_EQ(refs[0].label, "v text");
    EXPECT_FALSE(refs[0].found);
    EXPECT_EQ(refs[1].fileName, "hello.wav");
    EXPECT_EQ(refs[1].label, "Welcome");
}

TEST_F(CateValues, RowsAreVisibleOptionsSortedByOrder)
{
    // h1 and h2 are hidden, and f's condition fails because c.p is 1. e passes, since conditions
    // read values as "category.option".
    Load(Option("p", "int", "<order>10</order>") + Option("q", "int") + Option("r", "int", "<order>2</order>") +
         Option("s", "int", "<order>x</order>") + Option("t", "int") + Option("h1", "int", "<visible>hide</visible>") +
         Option("h2", "int", "<display>false</display>") + Option("e", "int", "<visible>c.p == 1</visible>") +
         Option("f", "int", "<visible>c.p == 0 .and. c.r == 0</visible>") + Option("g", "int", "<visible>show</visible><order>3</order>"));
    Node().SetInt("p", 1);
    Node().SetInt("r", 0);
    cate.BuildRows(values);
    std::vector<std::string> names;
    for (const TTmpVtOptItem& row : cate.Rows())
        names.push_back(row.name);
    // The non-numeric "x" sorts first. r (2), g (3) and p (10) follow in numeric order. The
    // options without an order come last, in code-unit order of their names.
    EXPECT_EQ(names, (std::vector<std::string>{"s", "r", "g", "p", "e", "q", "t"}));
    // A missing order becomes the text "999".
    EXPECT_EQ(cate.Rows().back().order, "999");
    EXPECT_EQ(cate.Rows().front().valueNode, values.Find("c/s"));
    // The rows point into the tree passed to BuildRows, whose "c" node becomes the display node.
    EXPECT_EQ(cate.DisplayNode(), values.FindChild("c"));
}

TEST_F(CateValues, RowsOfADescriptionWithoutTheCategoryNodeCreateIt)
{
    Load(Option("p", "int", "<default>4</default>"));
    TTreeStream fresh;
    // A tree without "c" gets the node created, and the row shows the default 4.
    cate.BuildRows(fresh);
    ASSERT_EQ(cate.Rows().size(), 1u);
    EXPECT_EQ(cate.Rows()[0].value, "4");
    EXPECT_EQ(cate.GetDisplayStr("p"), "4");
}

TEST_F(CateValues, RangeTexts)
{
    Load(Option("v", "int", "<range>0,15</range><unit>2</unit><text>Vol</text>") + Option("s", "select", "<range>0,15</range><items>0:a</items>") +
         Option("n", "int", "<range>abc</range>") + Option("e", "int") + Option("b", "int", "<range>0, 15</range>"));
    struct Case {
        std::string option;
        std::string text;
    };
    // v's range 0,15 is scaled by unit 2 to 0 ~ 30; a select option is not scaled. A range that is
    // not two numbers is returned as it stands, and a missing range gives an empty text.
    const Case cases[] = {{"v", "  ( 0 ~ 30 )"}, {"s", "  ( 0 ~ 15 )"}, {"n", "abc"}, {"e", ""}, {"b", "  ( 0 ~ -1 )"}};
    for (const Case& c : cases) {
        TTmpVtOptItem row;
        row.name = c.option;
        EXPECT_EQ(cate.RangeToText(row), c.text) << c.option;
    }
    TTmpVtOptItem row;
    row.name = "nothing";
    // A row whose name matches no option throws.
    EXPECT_THROW(cate.RangeToText(row), tw::Error);
    EXPECT_EQ(twtest::ExceptionText([&] { cate.GetDisplayStr("V"); }),
              "System Error ! { TXf_Cate::GetDisplayStrOfOption, 302}\n\ncategory.option not found : V");
}

TEST_F(CateValues, TextReport)
{
    // h is hidden by "false". m and v have no order, so they are reported in code-unit order of
    // their names.
    Load(Option("v", "int", "<default>3</default><unit>10</unit><postfix>unit|units</postfix><range>0,15</range>") +
         Option("m", "select", "<default>1</default><items>0:Off|1:On</items>") + Option("h", "int", "<visible>false</visible>"));
    TLogFile log;
    log.SetIndent(1);
    cate.ConfirmTable_ToText(values, log);
    // v's value 3 × unit 10 gives "30 units". Each option line is followed by an indented blank
    // line.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"     (1) m text = { On }", "     ", "     (2) v text = { 30 units }", "     "}));
    EXPECT_FALSE(cate.ReportFlag());
}

TEST_F(CateValues, HtmlReportEscapesItemsAndValues)
{
    // The caption holds "<", ">", "|" and "#"; the default holds "&" and "#"; the select postfix
    // holds "|". The int option has an empty caption.
    Load(Option("a", "voice", "<text>Sound &lt;main&gt; | #1</text><default>a&amp;b#c.wav</default>") +
         Option("b", "select", "<text>Mode</text><default>0</default><items>0:x</items><postfix>p|q</postfix>") +
         Option("c", "int", "<text></text><default>5</default>"));
    THtmlFile html;
    cate.ConfirmTable_ToHtml(values, html);
    // rowspan is the number of visible options, here 3. In the caption "|" and "#" become
    // entities, while in the value "#" becomes "*" and "&" becomes &amp;.
    EXPECT_EQ(html.Lines(), (std::vector<std::string>{
                                "<table class=\"cate\" >",
                                "<tr class=\"cate_title\"><td colspan=\"4\">Option Set : c</td></tr>",
                                "<tr  class=\"cate_h\"><td class=\"  .\"> Category</td><td class=\" .\"> Index</td><td class=\" .\"> Item</td>"
                                "<td class=\" .\"> Value</td></tr>",
                                "<tr><td class=\"cate_c1\" rowspan=\"3\"> c</td><td class=\"cate_c2\"> 1</td><td class=\"cate_c3\"> "
                                "Sound &lt;main&gt; &vert; &num;1</td><td class=\" cate_c4\"> a&amp;b*c.wav</td></tr>",
                                "<tr><td class=\"cate_c2\"> 2</td><td class=\"cate_c3\"> Mode</td><td class=\" cate_c4\"> "
                                "x p&vert;q</td></tr>",
                                "<tr><td class=\"cate_c2\"> 3</td><td class=\"cate_c3\">  </td><td class=\" cate_c4\"> 5</td></tr>",
                                "</table>",
                                "<p> </p>",
                            }));
}

TEST_F(CateValues, HtmlReportOfACategoryWithoutVisibleOptionsIsWellFormed)
{
    // A category whose only option is hidden still gets a header and one row, holding its name and
    // a blank cell spanning three columns.
    Load(Option("h", "int", "<visible>hide</visible>"));
    THtmlFile html;
    cate.ConfirmTable_ToHtml(values, html);
    ASSERT_EQ(html.Lines().size(), 6u);
    EXPECT_EQ(html.Lines()[3], "<tr><td class=\"cate_c1\"> c</td><td colspan=\"3\">  </td></tr>");
}

TEST_F(CateValues, AFailingConditionPassesThroughAndEndsTheReport)
{
    // The condition names an option the tree does not hold, so evaluating it throws tw::Error. The
    // error leaves the report, and ReportFlag is false afterwards.
    Load(Option("a", "int", "<visible>nothing == 1</visible>"));
    TLogFile log;
    EXPECT_THROW(cate.ConfirmTable_ToText(values, log), tw::Error);
    EXPECT_FALSE(cate.ReportFlag());
}
