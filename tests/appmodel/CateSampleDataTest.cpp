/*
 * Checks the sample chip program description end to end. The fixture loads it into a category
 * table whose option nodes go into its own tree. Each test then does one of these: reads the
 * option types, packs the defaults into a fake header store, renders a text report, or loads the
 * smaller config, flag, sync, rule and event lists from the same document under the same root
 * name.
 */
#include "appmodel/Xf_catetab.h"
#include "appmodel/Xf_configlist.h"
#include "appmodel/Xf_dynamicflaglist.h"
#include "appmodel/Xf_eventlist.h"
#include "appmodel/Xf_guisynclist.h"
#include "appmodel/Xf_rulelist.h"
#include "core/Treestream.h"
#include "tests/appmodel/FakeHeaderStore.h"
#include "tests/support/FakeSectionTable.h"

#include <gtest/gtest.h>

#include <set>

// The sample chip program description that the build puts into the "SYS" tree.
class SampleChipProgram : public ::testing::Test {
protected:
    // Both steps must succeed before any test body runs. SetValueTree comes before Load, and the
    // category-table tests find the loaded option nodes in that tree afterwards.
    void SetUp() override
    {
        ASSERT_TRUE(xml.LoadFromFile(std::string(TW_PROGRAM_DIR) + "/Sys\\xml\\app.N6V73KT.03.exm")) << xml.LastError;
        table.SetValueTree(&own);
        ASSERT_TRUE(table.Load(xml, "N6V73KT")) << table.Log().GetText();
    }

    TXmlFile xml;
    TTreeStream own;
    TXf_CateTab table;
};

TEST_F(SampleChipProgram, OffersEveryOptionKind)
{
    std::set<std::string> types;
    for (const auto& [name, category] : table.GetCategories()) {
        for (const auto& [option, item] : category.GetOptions())
            types.insert(item.type);
    }
    // Exactly these three types occur across all categories, so an option of any other type in the
    // sample would change this set.
    EXPECT_EQ(types, (std::set<std::string>{"int", "select", "voice"}));
    EXPECT_NE(table.FindOption("function/PrimaryDecoder"), nullptr);
}

TEST_F(SampleChipProgram, DefaultsPackWithoutProblems)
{
    TTreeStream values;
    // Filling defaults must leave every category log empty. A bad default or store in the sample
    // would show up here with its log text.
    table.InitDefaults(values);
    for (const auto& [name, category] : table.GetCategories())
        EXPECT_EQ(category.Log().Count(), 0) << name << category.Log().GetText();

    FakeSectionTable sections;
    // The sound is registered at 0x3000, which packs as 12288 in the PowerOnSound call below.
    // LowBatterySound holds no registered file and packs 0.
    sections.AddSection("welcome.wav", 0x3000);
    values.SetString("sound/PowerOnSound", "welcome.wav");
    FakeHeaderStore header;
    // Only a second argument of 0 produces header calls; the CateValues packing test shows that 1
    // produces none.
    table.SaveToROM(values, 0, {header, &sections});
    // Each entry reads: type, store specification (address, mask, shift), packed value, and option
    // name.
    EXPECT_EQ(header.Calls, (std::vector<std::string>{
                                "select 0x11,0x03,0 = 0 (PlayMode)",
                                "select 0x10,0x07,0 = 3 (PrimaryDecoder)",
                                "select 0x11,0x03,4 = 0 (RecPlayer)",
                                "select 0x10,0x03,4 = 1 (SbcBitRate)",
                                "int 0x12,0xFF,0 = 30 (AutoSleep)",
                                "int 0x13,0x3F,0 = 20 (LowBatteryLevel)",
                                "voice 0x24,0xFFFFFFFF,0 = 0 (LowBatterySound)",
                                "voice 0x20,0xFFFFFFFF,0 = 12288 (PowerOnSound)",
                                "int 0x14,0x0F,0 = 12 (Volume)",
                            }));

    TLogFile report;
    // Option lines are numbered within their category, so "(2)" can appear once for each category.
    table.ConfirmTable_ToText(values, report);
    const std::string text = report.GetText();
    EXPECT_NE(text.find("(2) SBC bit rate = { 24 kbps }"), std::string::npos) << text;
    EXPECT_NE(text.find("(2) Low-battery level = { 2000 mV }"), std::string::npos) << text;
    EXPECT_NE(text.find("(2) Low-battery sound = { no sound }"), std::string::npos) << text;
}

TEST_F(SampleChipProgram, CarriesItsSmallLists)
{
    TXf_ConfigList config;
    config.Load(xml, "N6V73KT");
    // 44100 is only the fallback used when the key is missing; the sample sets 32000.
    EXPECT_EQ(config.GetInt("max_play_rate", 44100), 32000);
    TXf_DynamicFlagList flags;
    flags.Load(xml, "N6V73KT");
    EXPECT_EQ(flags.GetItems().count("allow_no_step"), 1u);
    TXf_GuiSyncList sync;
    sync.Load(xml, "N6V73KT");
    ASSERT_EQ(sync.GetItems().size(), 1u);
    EXPECT_EQ(sync.GetItems()[0].action, "changed.PrimaryDecoder");
    TXf_RuleList rules;
    rules.Load(xml, "N6V73KT");
    std::vector<std::string> names;
    rules.GetRuleNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"max_play_rate", "p01.control_pin_existence"}));
    TXf_EventList events;
    events.Load(xml, "N6V73KT");
    EXPECT_EQ(events.GetItems().size(), 3u);
}
