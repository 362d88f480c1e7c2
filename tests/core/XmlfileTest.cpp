/*
 * Loads a small XML description into TXmlFile and checks its path lookup and the helpers that turn
 * child elements into lists, maps and text tables. Paths are slash-separated element names from
 * the root, matched case-sensitively, and the first matching element wins. Item keys come from a
 * chosen child's text, or from the element name when no key child is given; in maps a later
 * duplicate replaces an earlier one. Files ending in .exm, in any case, are deciphered with the
 * VDisk encryptor before parsing. Nodes taken from a document stay usable after the file object
 * loads another one.
 */
#include "core/Xmlfile.h"

#include "platform/Error.h"
#include "tests/support/ExceptionText.h"
#include "tests/support/TempDir.h"
#include "tools/datapack/VdiskWriter.h"

#include <gtest/gtest.h>

namespace {

// Each category covers one keying case: an item with non-text children, a duplicated name, an
// empty name, no name, and two names.
const char* const Description = R"(<?xml version="1.0" encoding="UTF-8"?>
<App>
  <name>n6v73kt.01</name>
  <!-- categories in reverse order -->
  <categories>
    <category>
      <name>zeta</name>
      <size>4</size>
      <empty/>
      <blank>   </blank>
      <nested><x>1</x></nested>
      <cdata><![CDATA[v]]></cdata>
      <option><name>volume</name><default>7</default></option>
    </category>
    <category>
      <name>alpha</name>
      <size>first</size>
    </category>
    <category>
      <name>alpha</name>
      <size>second</size>
    </category>
    <category>
      <name></name>
      <size>unnamed</size>
    </category>
    <category>
      <size>no name</size>
    </category>
    <category>
      <name>one</name>
      <name>two</name>
    </category>
  </categories>
  <config>
    <chip>6001</chip>
    <chip>6101</chip>
    <text>  keeps blanks  </text>
    <mixed>a<b/>c</mixed>
  </config>
  <props><size>4</size><empty/><blank> </blank><cdata><![CDATA[v]]></cdata><commented>5<!-- c --></commented></props>
</App>
)";

class XmlfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        twtest::WriteFileBytes(dir / "app.xml", Description);
        ASSERT_TRUE(xml.LoadFromFile(Path("app.xml")));
    }

    std::string Path(const std::string& name) const { return (dir / name).string(); }

    twtest::TempDir dir;
    TXmlFile xml;
};

// Returns the keys in the map's iteration order, which the expectations show to be sorted.
std::vector<std::string> Keys(const auto& map)
{
    std::vector<std::string> keys;
    for (const auto& entry : map)
        keys.push_back(entry.first);
    return keys;
}

} // namespace

TEST_F(XmlfileTest, FindsNodesByElementPath)
{
    EXPECT_EQ(GetNodeName(xml.FindNode("App")), "App");
    EXPECT_EQ(GetNodeText(xml.FindNode("App/config/chip")), "6001");
    // A trailing slash is ignored.
    EXPECT_EQ(xml.FindNode("App/config/"), xml.FindNode("App/config"));
    // Empty paths, leading or doubled slashes, wrong case, an unknown element and a step below a
    // leaf all give a null node.
    for (const char* missing : {"", "/App", "App//config", "app", "App/nothing", "App/config/chip/x"})
        EXPECT_FALSE(xml.FindNode(missing)) << missing;
}

TEST_F(XmlfileTest, ListsChildrenInDocumentOrder)
{
    std::vector<std::string> list{"old"};
    // With no item name, every child element is listed by its element name, and the preset "old"
    // is replaced.
    EXPECT_EQ(xml.ListChildren("App/config", "", list, ""), 4);
    EXPECT_EQ(list, (std::vector<std::string>{"chip", "chip", "text", "mixed"}));
    EXPECT_EQ(xml.ListChildren("App/categories", "category", list, "name"), 6);
    // Six names from six categories: the one without a name child adds nothing and the one with
    // two names adds both.
    EXPECT_EQ(list, (std::vector<std::string>{"zeta", "alpha", "alpha", "", "one", "two"}));
    // Naming an item under the path lists that item's children, the same as the longer path
    // App/config.
    EXPECT_EQ(xml.ListChildren("App", "config", list, ""), 4);
    EXPECT_EQ(list, (std::vector<std::string>{"chip", "chip", "text", "mixed"}));
    // A missing path returns 0 and still empties the list.
    EXPECT_EQ(xml.ListChildren("App/none", "", list, ""), 0);
    EXPECT_TRUE(list.empty());
}

TEST_F(XmlfileTest, MapsItemsByNameTheLaterDuplicateWinning)
{
    TXmlNodeMap map{{"old", {}}};
    // 5 keys: the nameless category is skipped and the later alpha replaces the first.
    EXPECT_EQ(xml.MapNodes("App/categories", "category", map, "name"), 5);
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"", "alpha", "one", "two", "zeta"}));
    EXPECT_EQ(GetChildText(map["alpha"], "size", ""), "second");
    EXPECT_EQ(GetChildText(map[""], "size", ""), "unnamed");
    // A category with two name children is entered under both names.
    EXPECT_EQ(map["one"], map["two"]);
    EXPECT_EQ(xml.MapNodes("App/config", "", map, ""), 3);
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"chip", "mixed", "text"}));
    // Keyed by element name, the second chip wins.
    EXPECT_EQ(GetNodeText(map["chip"]), "6101");
}

TEST_F(XmlfileTest, MapChildTextsKeepsTextsAsWritten)
{
    TXmlTextMap texts;
    // App/config has a child with mixed content and throws, while App/props, whose children hold
    // at most text, CDATA or comments, maps.
    EXPECT_THROW(xml.MapChildTexts(xml.FindNode("App/config"), texts), tw::Error);
    xml.MapChildTexts(xml.FindNode("App/props"), texts);
    EXPECT_EQ(texts["size"], "4");
    EXPECT_EQ(texts["empty"], "");
    EXPECT_EQ(texts["cdata"], "v");
    // Whitespace-only text counts as empty, and comments are dropped from the text.
    EXPECT_EQ(texts["blank"], "");
    EXPECT_EQ(texts["commented"], "5");
    // A null node leaves the map empty, removing the entries from the previous call.
    xml.MapChildTexts(TXmlNode(), texts);
    EXPECT_TRUE(texts.empty());
}

TEST_F(XmlfileTest, RecordTableHoldsOnlyTextProperties)
{
    TXmlRecordTable table;
    // Keys as in MapNodes: 5 records, with the later alpha winning.
    EXPECT_EQ(xml.ReadRecordTable(xml.FindNode("App/categories"), "category", table), 5);
    EXPECT_EQ(Keys(table), (std::vector<std::string>{"", "alpha", "one", "two", "zeta"}));
    const TXmlTextMap& zeta = table["zeta"];
    // zeta keeps only name and size; its empty, blank, nested, CDATA and option children are left
    // out.
    EXPECT_EQ(Keys(zeta), (std::vector<std::string>{"name", "size"}));
    EXPECT_EQ(table["alpha"].at("size"), "second");
    EXPECT_EQ(xml.ReadRecordTable(TXmlNode(), "category", table), 0);
}

TEST_F(XmlfileTest, ChildTextFallsBackToTheDefault)
{
    const TXmlNode zeta = xml.FindNode("App/categories/category");
    struct Case {
        const char* child;
        const char* expected;
    };
    // Only size holds plain text; the empty, blank, nested, CDATA and absent children all give the
    // default.
    const Case cases[] = {
        {"size", "4"}, {"empty", "dflt"}, {"blank", "dflt"}, {"nested", "dflt"}, {"cdata", "dflt"}, {"absent", "dflt"}};
    for (const auto& c : cases)
        EXPECT_EQ(GetChildText(zeta, c.child, "dflt"), c.expected) << c.child;
    EXPECT_EQ(GetChildText(TXmlNode(), "size", "dflt"), "dflt");
    // Blanks around real text are kept.
    EXPECT_EQ(GetChildText(xml.FindNode("App/config"), "text", ""), "  keeps blanks  ");
}

TEST_F(XmlfileTest, NodeTextOfMixedContentRaises)
{
    EXPECT_THROW(GetNodeText(xml.FindNode("App/config/mixed")), tw::Error);
    EXPECT_THROW(GetNodeText(xml.FindNode("App/config")), tw::Error);
    std::vector<std::string> list;
    // The key child named here is itself an element with children, so reading its text throws.
    EXPECT_THROW(xml.ListChildren("App", "categories", list, "category"), tw::Error);
}

TEST_F(XmlfileTest, NodeKeyJoinsNamesFromTheRootDown)
{
    TXmlNodeMap categories;
    xml.MapNodes("App/categories", "category", categories, "name");
    TXmlNodeMap zeta;
    xml.MapChildNodes(categories["zeta"], "", zeta, "");
    const TXmlNode option = zeta["option"];
    // Each level adds its name child's text, or its element name when it has none: the root's
    // name, then categories, zeta and volume.
    EXPECT_EQ(GetNodeKey(option), "n6v73kt.01.categories.zeta.volume");
    EXPECT_EQ(GetNodeKey(xml.FindNode("App")), "n6v73kt.01");
    EXPECT_EQ(GetNodeKey(xml.FindNode("App/config/chip")), "n6v73kt.01.config.chip");
    EXPECT_EQ(GetNodeKey(TXmlNode()), "");
}

TEST_F(XmlfileTest, CommentsAndBlankTextAreNotChildren)
{
    std::vector<std::string> list;
    // The comment and the whitespace between App's children are skipped.
    xml.ListChildren("App", "", list, "");
    EXPECT_EQ(list, (std::vector<std::string>{"name", "categories", "config", "props"}));
}

TEST_F(XmlfileTest, ExmFilesAreDecipheredInAnyCase)
{
    for (const char* name : {"a.exm", "b.EXM", "c.Exm"}) {
        // The case of the extension does not matter for deciphering.
        twtest::WriteFileBytes(dir / name, VdiskWriter().Write("<List><item><name>x</name></item></List>"));
        TXmlFile file;
        ASSERT_TRUE(file.LoadFromFile(Path(name))) << name;
        EXPECT_EQ(GetChildText(file.FindNode("List/item"), "name", ""), "x");
    }
    // A container written around plain XML under another extension is not deciphered.
    twtest::WriteFileBytes(dir / "d.xml", VdiskWriter().Write("<List/>"));
    // Under .xml the container bytes go straight to the parser, which fails on them.
    EXPECT_THROW(TXmlFile().LoadFromFile(Path("d.xml")), tw::Error);
}

TEST_F(XmlfileTest, NodesOutliveAReloadOfTheirFile)
{
    TXmlNodeMap categories;
    xml.MapNodes("App/categories", "category", categories, "name");
    twtest::WriteFileBytes(dir / "other.xml", "<Other><name>o</name></Other>");
    ASSERT_TRUE(xml.LoadFromFile(Path("other.xml")));
    // The map still reads the first document after xml has replaced it.
    EXPECT_EQ(GetChildText(categories["alpha"], "size", ""), "second");
    EXPECT_EQ(GetNodeKey(categories["zeta"]), "n6v73kt.01.categories.zeta");
    EXPECT_EQ(GetNodeKey(xml.FindNode("Other")), "o");
}

TEST_F(XmlfileTest, MissingFileKeepsItsReasonAfterALaterSuccess)
{
    EXPECT_FALSE(xml.LoadFromFile(Path("missing.exm")));
    // A missing file returns false with a reason in LastError instead of throwing.
    EXPECT_EQ(xml.LastError, "exm-file not found !");
    EXPECT_TRUE(xml.FindNode("App/config")) << "the loaded document stays";
    EXPECT_TRUE(xml.LoadFromFile(Path("app.xml")));
    // A later success does not clear LastError.
    EXPECT_EQ(xml.LastError, "exm-file not found !");
}

TEST_F(XmlfileTest, PlainParseErrorsCarryTheLoaderText)
{
    // An unclosed element, an empty file and two roots.
    for (const char* bad : {"<App><a></App>", "", "<a/><b/>"}) {
        twtest::WriteFileBytes(dir / "bad.xml", bad);
        const std::string text = twtest::ExceptionText([&] { xml.LoadFromFile(Path("bad.xml")); });
        EXPECT_TRUE(text.starts_with(" TXmlFile::LoadFromFile(65)")) << text;
        EXPECT_TRUE(text.ends_with("\n\n Xml.Encryptor should be turned on !")) << text;
        // Longer than prefix and suffix together, so the parser's own message sits between them.
        EXPECT_GT(text.size(), std::string(" TXmlFile::LoadFromFile(65)\n\n Xml.Encryptor should be turned on !").size());
    }
    EXPECT_TRUE(xml.FindNode("App/config")) << "a failed parse keeps the previous document";
}

TEST_F(XmlfileTest, DamagedContainerFailsWithTheParserErrorUnchanged)
{
    std::string container = VdiskWriter().Write("<List/>");
    // Flips the last payload byte, as the default writer adds no trailer, so the sums no longer
    // match.
    container.back() = static_cast<char>(container.back() ^ 1);
    twtest::WriteFileBytes(dir / "bad.exm", container);
    const std::string text = twtest::ExceptionText([&] { xml.LoadFromFile(Path("bad.exm")); });
    EXPECT_NE(text, twtest::NoException);
    // Unlike plain parse errors, this failure does not carry the loader's prefix.
    EXPECT_EQ(text.find("TXmlFile::LoadFromFile"), std::string::npos) << text;
}
