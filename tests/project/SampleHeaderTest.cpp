/*
 * Packs the option defaults of one chip's program description into a coder's image header,
 * together with a sound option naming a fake section. It then compares a hex dump of that header
 * with a stored reference text and expects the coder's store error log to be empty.
 */
#include "appmodel/Xf_app.h"
#include "core/Treestream.h"
#include "project/Coder.h"
#include "tests/support/FakeSectionTable.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

// Each row holds up to 16 bytes and starts with its offset in four hex digits, so a 20-byte header
// gives a row "0000:" with 16 bytes and a row "0010:" with 4.
std::string HexDump(const TCoder::N6Header& header)
{
    std::string text;
    for (std::size_t row = 0; row < header.size(); row += 16) {
        char line[24];
        std::snprintf(line, sizeof line, "%04zX:", row);
        text += line;
        for (std::size_t i = row; i < std::min(row + 16, header.size()); ++i) {
            std::snprintf(line, sizeof line, " %02X", header[i]);
            text += line;
        }
        text += "\n";
    }
    return text;
}

// The sample "Buttons" program of the N6V73KT, from the built "SYS" tree, packed with its
// defaults and one sound into the image header.
TEST(SampleHeader, MatchesTheReference)
{
    TXf_App description;
    ASSERT_TRUE(description.LoadFromFile("N6V73KT", std::string(TW_PROGRAM_DIR) + "/Sys\\xml\\app.N6V73KT.03.exm"))
        << description.Log().GetText();
    TTreeStream values;
    description.InitOptionValues(values);
    FakeSectionTable sections;
    sections.AddSection("welcome.wav", 0x3000);
    values.SetString("sound/PowerOnSound", "welcome.wav");
    TCoder coder;
    EXPECT_TRUE(description.SaveToROM(values, coder, &sections)) << description.Log().GetText();
    EXPECT_EQ(coder.StoreErrorLog(), std::vector<std::string>{});
    EXPECT_EQ(HexDump(coder.Header()), twtest::ReadFileBytes(std::string(TW_TEST_DATA) + "/project/sample_header.txt"));
}

} // namespace
