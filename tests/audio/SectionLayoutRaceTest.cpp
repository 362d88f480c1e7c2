// The GUI lays the sounds out under the table lock while the encoding thread reloads them, as the
// status bar's code size does. Meant for the ThreadSanitizer build: the thread must replace the
// coded data under that lock.
#include "audio/EncThread.h"
#include "audio/SectionTableLockHold.h"
#include "audio/TwSectionTable.h"

#include "tests/audio/EncThreadTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace {

TEST(SectionLayoutRace, LayoutUnderTheTableLockReadsTheCodedDataWhole)
{
    twtest::TempDir dir;
    twtest::TempDir config;
    twtest::ScopedEnv configEnv{"XDG_CONFIG_HOME", config.Path().string()};
    twtest::TFakeSoundContext context;
    context.meta = (dir.Path() / "meta").string() + "/";
    twtest::TNoProject project;
    twtest::TManualDispatcher gui;
    TEncThread thread{gui};
    twtest::TEventLog events{thread};
    TTwSectionTable table{context, thread, thread.TableLock(), project};
    thread.SetSectionTable(&table);

    const std::string source = (dir.Path() / "tone.wav").string();
    std::ofstream(source, std::ios::binary) << twtest::MonoWave16(8000, std::vector<std::int16_t>(4000, 1000));
    ASSERT_TRUE(table.AddSection(source, 0, 0, enc::PCM16, 4));
    TTwSection& section = *table.GetSection(0);

    std::set<std::int32_t> ends;
    const auto layOutUntil = [&](int encoded) {
        return gui.PumpUntil([&] {
            const TSectionTableLockHold hold(thread.TableLock());
            ends.insert(table.LayoutSections(0));
            return events.encoded >= encoded;
        });
    };
    ASSERT_TRUE(layOutUntil(1));
    constexpr int kReloads = 20;
    for (int round = 0; round < kReloads; ++round) {
        section.Requeue();
        ASSERT_TRUE(layOutUntil(round + 2));
    }
    thread.Stop();

    ASSERT_EQ(section.State, sectionstate::Encoded) << section.ErrorText.Get();
    const std::int32_t whole = table.LayoutSections(0);
    EXPECT_GT(whole, 8000);
    ends.erase(0);
    ends.erase(whole);
    EXPECT_TRUE(ends.empty()) << "a layout read the coded data while it was written";
}

} // namespace
