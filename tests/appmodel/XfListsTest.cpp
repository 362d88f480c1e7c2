/*
 * Tests loading the five side lists of a description (config items, dynamic flags, patch events,
 * GUI sync items and check rules). Each list is loaded from a document wrapped in the chip's root
 * element. The tests also check how a reload replaces the previous content.
 */
#include "appmodel/Xf_configlist.h"
#include "appmodel/Xf_dynamicflaglist.h"
#include "appmodel/Xf_eventlist.h"
#include "appmodel/Xf_guisynclist.h"
#include "appmodel/Xf_rulelist.h"
#include "core/Treestream.h"
#include "platform/Error.h"
#include "tests/appmodel/AppmodelTestFiles.h"

#include <gtest/gtest.h>

namespace {

using twtest::XmlText;

// Wraps a body in the root element whose name every Load here receives as the root id.
std::string Root(const std::string& body)
{
    return "<N6V73KT>" + body + "</N6V73KT>";
}

} // namespace

TEST(ConfigList, IntegerLookupsByName)
{
    XmlText doc(Root("<config><item><name>max_play_rate</name><value>22050</value></item>"
                     "<item><name>hex</name><value>0x10</value></item><item><name>empty</name><value></value></item>"
                     "<item><name>text</name><value> 5</value></item><item><value>7</value></item></config>"));
    TXf_ConfigList list;
    EXPECT_TRUE(list.Load(doc.xml, "N6V73KT"));
    EXPECT_EQ(list.GetInt("max_play_rate", 44100), 22050);
    EXPECT_EQ(list.GetInt("absent", 44100), 44100);
    EXPECT_EQ(list.GetInt("hex", 0), 16);
    EXPECT_EQ(list.GetInt("empty", 0), -1);
    EXPECT_EQ(list.GetInt("text", 0), -1);
    EXPECT_EQ(list.GetItems().size(), 4u);
    EXPECT_EQ(list.Log().Count(), 0);
}

TEST(ConfigList, ADescriptionWithoutConfigGivesTheDefault)
{
    XmlText doc(Root(""));
    TXf_ConfigList list;
    // With no config section, Load still succeeds and every lookup returns the default.
    EXPECT_TRUE(list.Load(doc.xml, "N6V73KT"));
    EXPECT_EQ(list.GetInt("max_play_rate", 44100), 44100);
}

TEST(DynamicFlagList, TheLaterFlagOfOneNameWinsAndAReloadEmpties)
{
    XmlText doc(Root("<dynamic_flags><flag><name>allow_no_step</name><value>a == 1</value></flag>"
                     "<flag><name>allow_no_step</name><value>b == 2</value></flag>"
                     "<flag><value>nameless</value></flag><flag><name></name><value>1</value></flag></dynamic_flags>"));
    TXf_DynamicFlagList flags;
    EXPECT_TRUE(flags.Load(doc.xml, "N6V73KT"));
    // Flags are keyed by name, so the second allow_no_step replaces the first; a flag without a
    // name element is dropped, but an empty name is kept under "".
    ASSERT_EQ(flags.GetItems().size(), 2u);
    EXPECT_EQ(flags.GetItems().at("allow_no_step").value, "b == 2");
    EXPECT_EQ(flags.GetItems().at("").value, "1");

    XmlText other(Root("<dynamic_flags><flag><name>allow_no_section</name><value>1</value></flag></dynamic_flags>"));
    // The reload leaves only the new file's flag.
    flags.Load(other.xml, "N6V73KT");
    ASSERT_EQ(flags.GetItems().size(), 1u);
    EXPECT_EQ(flags.GetItems().begin()->second.name, "allow_no_section");
}

TEST(EventList, PatchesRunInNameOrder)
{
    XmlText doc(Root("<ProjectLoaded><PatchList><patch><name>b</name><action_list>x = 2</action_list></patch>"
                     "<patch><name>a</name><action_list>x = 1</action_list></patch><patch><action_list>none</action_list></patch>"
                     "<patch><name></name></patch></PatchList></ProjectLoaded>"));
    TXf_EventList events;
    EXPECT_TRUE(events.Load(doc.xml, "N6V73KT"));
    std::vector<std::string> names;
    for (const TPatchItem& patch : events.GetItems())
        names.push_back(patch.name);
    // Patches are ordered by name, with the empty name first; the patch without a name element is
    // skipped.
    EXPECT_EQ(names, (std::vector<std::string>{"", "a", "b"}));

    TTreeStream values;
    std::vector<std::string> run;
    // RunPatches hands each patch's action text, in name order, to the callback together with the
    // tree it was given; the patch without an action_list gives "".
    events.RunPatches(values, [&](const std::string& actions, TTreeStream& tree) {
        EXPECT_EQ(&tree, &values);
        run.push_back(actions);
    });
    EXPECT_EQ(run, (std::vector<std::string>{"", "x = 1", "x = 2"}));

    events.Clear();
    EXPECT_TRUE(events.GetItems().empty());
    // Clear empties both the items and their nodes.
    EXPECT_TRUE(events.ItemNodes().empty());
}

TEST(EventList, APropertyHoldingElementsRaises)
{
    XmlText doc(Root("<ProjectLoaded><PatchList><patch><name>a</name><action_list><b/><c/></action_list></patch></PatchList></ProjectLoaded>"));
    TXf_EventList events;
    // An action_list that holds child elements instead of text makes Load throw.
    EXPECT_THROW(events.Load(doc.xml, "N6V73KT"), tw::Error);
}

TEST(GuiSyncList, ItemsTieAnOptionToAnEvent)
{
    XmlText doc(Root("<GuiSync><item><name>z</name><option>function/PrimaryDecoder</option><action>changed.PrimaryDecoder</action></item>"
                     "<item><name>y</name></item></GuiSync>"));
    TXf_GuiSyncList sync;
    EXPECT_TRUE(sync.Load(doc.xml, "N6V73KT"));
    ASSERT_EQ(sync.GetItems().size(), 2u);
    // Items come back ordered by name (y before z), and an item without an option gets an empty
    // one.
    EXPECT_EQ(sync.GetItems()[0].option, "");
    EXPECT_EQ(sync.GetItems()[1].option, "function/PrimaryDecoder");
    EXPECT_EQ(sync.GetItems()[1].action, "changed.PrimaryDecoder");

    XmlText empty(Root("<GuiSync/>"));
    // A self-closing GuiSync loads successfully with no items.
    EXPECT_TRUE(sync.Load(empty.xml, "N6V73KT"));
    EXPECT_TRUE(sync.GetItems().empty());
}

TEST(RuleList, NamesAreLowerCasedInTheOrderOfTheWrittenNames)
{
    XmlText doc(Root("<CheckRules><rule><name>t01.tg_sentence_range</name></rule><rule><name>Max_Play_Rate</name></rule>"
                     "<rule><name>h01.loop_cannot_in_irretrigger</name></rule></CheckRules>"));
    TXf_RuleList rules;
    EXPECT_TRUE(rules.Load(doc.xml, "N6V73KT"));
    // GetRuleNames replaces the vector's contents, so "stale" is gone. Names are ordered by their
    // written, case-sensitive text (capital M sorts before h and t) and are then lower-cased.
    std::vector<std::string> names{"stale"};
    rules.GetRuleNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"max_play_rate", "h01.loop_cannot_in_irretrigger", "t01.tg_sentence_range"}));

    XmlText none(Root(""));
    rules.Load(none.xml, "N6V73KT");
    // Reloading a document without rules empties the names.
    rules.GetRuleNames(names);
    EXPECT_TRUE(names.empty());
}
