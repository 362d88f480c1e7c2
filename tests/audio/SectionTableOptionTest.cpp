// The option model packs a "voice" option as the image address of the sound that the real table
// lays out, found by its file name whatever its folder and letter case.
#include "appmodel/Xf_catetab.h"
#include "audio/SectionTableMutex.h"
#include "audio/TwSectionTable.h"

#include "core/Treestream.h"
#include "core/Xmlfile.h"

#include "tests/appmodel/FakeHeaderStore.h"
#include "tests/audio/SectionTestFakes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

TEST(SectionTableOptions, VoiceOptionsReadTheAddressesOfTheRealTable)
{
    twtest::TempDir dir;
    twtest::TFakeSoundContext context;
    context.meta = (dir.Path() / "meta").string() + "/";
    twtest::TIdleQueue queue;
    TSectionTableMutex lock;
    twtest::TNoProject project;
    TTwSectionTable sections(context, queue, lock, project);
    std::filesystem::create_directories(dir.Path() / "sounds");
    for (const char* name : {"sounds/first.wav", "sounds/Hello.WAV"}) {
        twtest::WriteFileBytes(dir.Path() / name, "x");
        ASSERT_TRUE(sections.AddSection((dir.Path() / name).string(), 16000, 0, enc::SBC, 4));
    }
    // Only the first sound gets coded bytes, 0x30 of them. Laid out from 0x2000, the table ends at
    // 0x2030, which is where the second, empty sound starts.
    sections.GetSection(0)->CodedData.SetLength(0x30);
    EXPECT_EQ(sections.LayoutSections(0x2000), 0x2030);

    TXmlFile xml;
    ASSERT_TRUE(xml.LoadFromFile(std::string(TW_TEST_DATA) + "/appmodel/cate/cate_basic.xml")) << xml.LastError;
    TTreeStream own;
    TXf_CateTab options;
    options.SetValueTree(&own);
    ASSERT_TRUE(options.Load(xml, "N6V73KT"));
    TTreeStream values;
    options.InitDefaults(values);
    // The value names the sound in lower case and without its folder, yet it must still find
    // "sounds/Hello.WAV".
    values.SetString("b/power_on", "hello.wav");
    FakeHeaderStore header;
    options.SaveToROM(values, 0, {header, &sections});
    // The second sound's address, 0x2030, is 8240 in decimal, and that is the value the header
    // store must receive for power_on.
    EXPECT_NE(std::find(header.Calls.begin(), header.Calls.end(), "voice 0x20,0xFFFFFFFF,0 = 8240 (power_on)"),
              header.Calls.end());
}
