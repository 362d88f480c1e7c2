/*
 * Tests loading one category from its description element. Options are stored by name in code-unit
 * order, looked up ignoring case, and each gets a node in the owner's tree; their properties come
 * from child elements, and their captions come from the message books before the XML text. Load
 * stops with tw::Error on an unsupported type or a property that holds elements. It returns 0
 * without logging when given no element. The last test drives Do_PostSelectEventList, which runs
 * an option's selection-keyed statements on a given tree and puts the interpreter's target stream
 * back afterwards.
 */
#include "appmodel/Xf_cate.h"
#include "appmodel/Xf_patchrunner.h"
#include "core/Msgbook.h"
#include "core/Treestream.h"
#include "expr/Xmltree_utils.h"
#include "platform/Error.h"
#include "tests/appmodel/AppmodelTestFiles.h"
#include "tests/support/ExceptionText.h"
#include "tools/datapack/Utf16Text.h"

#include <gtest/gtest.h>

namespace {

using twtest::XmlText;

// Wraps the option elements in one category "c" with caption "Cat" under the root N6V73KT, the
// path the loaders look up.
std::string Description(const std::string& options)
{
    return "<N6V73KT><category><name>c</name><text>Cat</text>" + options + "</category></N6V73KT>";
}

std::string Option(const std::string& name, const std::string& type, const std::string& more = "")
{
    return "<option><name>" + name + "</name><type>" + type + "</type>" + more + "</option>";
}

// Options point at nodes in tree. cate is declared last, so it is destroyed before the tree and
// the document it was loaded from.
struct LoadedCate {
    explicit LoadedCate(const std::string& text) : doc(text)
    {
        cate.SetName("c");
        cate.Load(doc.xml, doc.xml.FindNode("N6V73KT/category"), &tree.FindOrCreate("c"));
    }
    XmlText doc;
    TTreeStream tree;
    TXf_Cate cate;
};

std::vector<std::string> OptionNames(const TXf_Cate& cate)
{
    std::vector<std::string> names;
    for (const auto& [name, option] : cate.GetOptions())
        names.push_back(option.name);
    return names;
}

} // namespace

TEST(CateLoad, OptionsWalkInCodeUnitOrderAndFindIgnoresCase)
{
    LoadedCate loaded(Description(Option("a", "int") + Option("volume", "int") + Option("B", "select")));
    // Code-unit order puts "B" (0x42) before "a" and "volume", not the case-insensitive order a
    // lookup uses.
    EXPECT_EQ(OptionNames(loaded.cate), (std::vector<std::string>{"B", "a", "volume"}));
    ASSERT_NE(loaded.cate.FindOption("VOLUME"), nullptr);
    EXPECT_EQ(loaded.cate.FindOption("VOLUME")->name, "volume");
    EXPECT_EQ(loaded.cate.FindOption("none"), nullptr);
    // Each option refers to its node in the description's own tree.
    EXPECT_EQ(loaded.cate.FindOption("a")->valueNode, loaded.tree.Find("c/a"));
}

TEST(CateLoad, PropertiesAreReadFromChildElements)
{
    LoadedCate loaded(Description(
        Option("v", "int", "<text>Volume</text><default>3</default><store>0x10,0xFF,0</store><order>4</order>"
                           "<items>x</items><adv>a1</adv><range>0,15</range><postfix>ms</postfix><enable>e</enable>"
                           "<unit>10</unit><reload>true</reload><event>ev</event><post_select_event>pse</post_select_event>"
                           "<post_sel_msg>msg</post_sel_msg><visible>show</visible><display>false</display><extra>X</extra>") +
        Option("d", "voice", "<display>false</display>") + Option("n", "voice") +
        "<option><type>int</type></option>"));
    // Each child element's text lands in the field of the same name. Without a book entry, text
    // and xmlText hold the same caption.
    const TCateOptionItem& v = *loaded.cate.FindOption("v");
    EXPECT_EQ(v.text, "Volume");
    EXPECT_EQ(v.xmlText, "Volume");
    EXPECT_EQ(v.defaultValue, "3");
    EXPECT_EQ(v.store, "0x10,0xFF,0");
    EXPECT_EQ(v.order, "4");
    EXPECT_EQ(v.items, "x");
    EXPECT_EQ(v.adv, "a1");
    EXPECT_EQ(v.range, "0,15");
    EXPECT_EQ(v.postfix, "ms");
    EXPECT_EQ(v.enable, "e");
    EXPECT_EQ(v.unit, "10");
    EXPECT_EQ(v.reload, "true");
    EXPECT_EQ(v.event, "ev");
    EXPECT_EQ(v.postSelectEvent, "pse");
    EXPECT_EQ(v.postSelMsg, "msg");
    EXPECT_EQ(v.visible, "show");
    // Without a visible element, display "false" becomes visible "false". An option with neither
    // element keeps visible empty, and v's explicit "show" wins over its display "false".
    EXPECT_EQ(loaded.cate.FindOption("d")->visible, "false");
    EXPECT_EQ(loaded.cate.FindOption("n")->visible, "");
    // An option without a name is not loaded.
    EXPECT_EQ(loaded.cate.GetOptions().size(), 3u);
    // Any child element can be read by name, including ones without a field such as "extra". A
    // missing element or an unknown option gives the supplied default.
    EXPECT_EQ(loaded.cate.GetOptionAttribute("v", "extra", "D"), "X");
    EXPECT_EQ(loaded.cate.GetOptionAttribute("v", "missing", "D"), "D");
    EXPECT_EQ(loaded.cate.GetOptionAttribute("none", "type", "D"), "D");
    EXPECT_EQ(loaded.cate.GetCateNodeText("text", ""), "Cat");
    // The category element has no type child, so the default comes back.
    EXPECT_EQ(loaded.cate.GetCateNodeText("type", "property_list"), "property_list");
}

TEST(CateLoad, TheLaterOfTwoOptionsWithOneNameCounts)
{
    // The second "v" replaces the first entirely: one option, with the later type and default.
    LoadedCate loaded(Description(Option("v", "int", "<default>1</default>") + Option("v", "select", "<default>2</default>")));
    ASSERT_EQ(loaded.cate.GetOptions().size(), 1u);
    EXPECT_EQ(loaded.cate.FindOption("v")->type, "select");
    EXPECT_EQ(loaded.cate.FindOption("v")->defaultValue, "2");
}

TEST(CateLoad, AnUnsupportedTypeStopsTheLoad)
{
    // The type match is case-sensitive, so "Int" is refused like "hex" and an empty type. The
    // refused type text appears inside the message.
    for (const std::string type : {"Int", "hex", ""}) {
        XmlText doc(Description(Option("a1", "int") + Option("m", type) + Option("z", "int")));
        TTreeStream tree;
        TXf_Cate cate;
        cate.SetName("c");
        EXPECT_EQ(twtest::ExceptionText([&] { cate.Load(doc.xml, doc.xml.FindNode("N6V73KT/category"), &tree.FindOrCreate("c")); }),
                  "TXmlfile_App::Parse_Category(" + type + ") not ready !");
        // The refused option got its node before its type was tested; the ones after it did not.
        EXPECT_NE(tree.Find("c/a1"), nullptr);
        EXPECT_NE(tree.Find("c/m"), nullptr);
        EXPECT_EQ(tree.Find("c/z"), nullptr);
        // Options parsed before the failure stay loaded.
        EXPECT_NE(cate.FindOption("a1"), nullptr);
    }
}

TEST(CateLoad, APropertyHoldingElementsRaises)
{
    XmlText doc(Description(Option("a", "int", "<text><b>x</b></text>")));
    TTreeStream tree;
    TXf_Cate cate;
    cate.SetName("c");
    // A property whose element holds a child element instead of text throws.
    EXPECT_THROW(cate.Load(doc.xml, doc.xml.FindNode("N6V73KT/category"), &tree), tw::Error);
}

TEST(CateLoad, WithoutElementNothingIsLoadedOrLogged)
{
    XmlText doc(Description(""));
    TTreeStream tree;
    TXf_Cate cate;
    cate.SetName("gone");
    // With a null node, Load returns 0 and sets LastError but writes nothing to the log; later
    // node reads fall back to their defaults.
    EXPECT_EQ(cate.Load(doc.xml, TXmlNode(), &tree), 0);
    EXPECT_EQ(cate.LastError(), "[X] category not found : gone");
    EXPECT_EQ(cate.Log().Count(), 0);
    EXPECT_EQ(cate.GetCateNodeText("text", "dflt"), "dflt");
}

TEST(CateLoad, ParseAgainRebuildsTheOptionsFromTheStoredProperties)
{
    LoadedCate loaded(Description(Option("a", "int") + Option("b", "voice")));
    // Parsing again on a loaded category gives the same option set, rebuilt from the properties
    // kept by the first load.
    loaded.cate.Parse_Category();
    EXPECT_EQ(OptionNames(loaded.cate), (std::vector<std::string>{"a", "b"}));
}

TEST(CateLoad, CaptionsComeFromTheBooksWithTheXmlTextByDefault)
{
    twtest::TempDir dir;
    // The first line "h" heads the book. Each record then holds a key, a tab and three texts, and
    // the language "english" yields the first text.
    twtest::WriteFileBytes(dir / "sys.msg", EncodeUtf16Le("h\nn6v73kt.c.a\tGeneral A\tA2\tA3\nn6v73kt.c.b\tGeneral B\tB2\tB3\n", true));
    twtest::WriteFileBytes(dir / "app.msg", EncodeUtf16Le("h\nN6V73KT.C.B\tProgram B\tB2\tB3\n", true));
    ASSERT_TRUE(SysMsgBook.Load((dir / "sys.msg").string()));
    ASSERT_TRUE(AppMsgBook.Load((dir / "app.msg").string()));
    SysMsgBook.SetLanguage("english");
    AppMsgBook.SetLanguage("english");
    LoadedCate loaded(Description(Option("a", "int", "<text>xa</text>") + Option("b", "int", "<text>xb</text>") +
                                  Option("c", "int", "<text>xc</text>")));
    // The keys are matched ignoring case: the lower-case "n6v73kt.c.a" of the system book and the
    // upper-case "N6V73KT.C.B" of the program book both match.
    EXPECT_EQ(loaded.cate.FindOption("a")->text, "General A");
    // b has entries in both books and takes the program book's "Program B". c has none and keeps
    // its XML text, while xmlText always keeps the XML caption.
    EXPECT_EQ(loaded.cate.FindOption("b")->text, "Program B");
    EXPECT_EQ(loaded.cate.FindOption("c")->text, "xc");
    EXPECT_EQ(loaded.cate.FindOption("b")->xmlText, "xb");
    // The books are process-wide. Loading a file that is not there empties them again, so later
    // tests see only XML captions.
    SysMsgBook.Load((dir / "none.msg").string());
    AppMsgBook.Load((dir / "none.msg").string());
}

TEST(PostSelectEventList, RunsTheOptionsStatementsOnTheGivenTree)
{
    TTreeStream values;
    values.SetInt("c/a", 0);
    TTreeStream previous;
    // The interpreter's target stream is global, so a known stream is set here to check that the
    // call restores it.
    XmlTreeUtils().Stream = &previous;
    TCateOptionItem item;
    item.name = "mode";
    // Entries are split at "|", each being a selection, a colon and a statement. The selection
    // text "0x1" reads as 1, so the first entry runs and c/a becomes 7, not 9.
    item.postSelectEvent = "1:c/a = 7|*:c/a = 9";
    Do_PostSelectEventList(values, &item, "0x1");
    EXPECT_EQ(values.GetInt("c/a", -1), 7);
    EXPECT_EQ(XmlTreeUtils().Stream, &previous) << "the interpreter's target is put back";

    // Non-numeric selection text throws once there are statements to run, and so does a null
    // option.
    EXPECT_EQ(twtest::ExceptionText([&] { Do_PostSelectEventList(values, &item, "x"); }),
              "System Error ! { Do_PostSelectEventList, 1130}\n\ninvalid selection value ");
    EXPECT_EQ(twtest::ExceptionText([&] { Do_PostSelectEventList(values, nullptr, "1"); }),
              "System Error ! { Do_PostSelectEventList, 1121}\n\n null option ");
    item.postSelectEvent.clear();
    // With no statements the call returns before parsing "x", so neither an error nor a change
    // follows.
    Do_PostSelectEventList(values, &item, "x");
    EXPECT_EQ(values.GetInt("c/a", -1), 7) << "no statements: the text is not even read";
    // Clearing the global keeps later tests from reaching the destroyed local stream.
    XmlTreeUtils().Stream = nullptr;
}
