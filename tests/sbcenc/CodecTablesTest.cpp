/*
 * Checks on the codec's compiled tables. Every entry of AllTables must match the text data file by
 * name, count and value. The formula-built windows of the 7-region mode must have the defined
 * values at both ends. The 14-region analysis window must equal samples_to_rmlt_window byte for
 * byte. No window or rotation table may hold -32768.
 */
#include "sbcenc/SbcTables.h"
#include "sbcenc/codec/CodecMode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A line "table NAME" starts a new table, and each number on the lines after it is appended to
// that table. Blank lines are skipped. Numbers before any header go under the empty name. A first
// word that is not a number makes std::stol throw.
std::map<std::string, std::vector<long>> ReadDataFile()
{
    std::map<std::string, std::vector<long>> tables;
    std::ifstream in(std::string(TW_SBC_TABLES_FILE));
    std::string line, current;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first;
        if (!(words >> first))
            continue;
        if (first == "table") {
            words >> current;
            // Indexing creates the entry, so a table with no values still counts in the total.
            tables[current];
            continue;
        }
        tables[current].push_back(std::stol(first));
        for (long value = 0; words >> value;)
            tables[current].push_back(value);
    }
    return tables;
}

TEST(CodecTablesTest, CompiledTablesEqualTheDataFile)
{
    const auto expected = ReadDataFile();
    // The counts must match exactly, so an extra or missing table in either place fails.
    ASSERT_EQ(expected.size(), std::size(n6sbc::tables::AllTables));
    for (const auto& entry : n6sbc::tables::AllTables) {
        SCOPED_TRACE(entry.name);
        const auto found = expected.find(entry.name);
        ASSERT_NE(found, expected.end());
        ASSERT_EQ(found->second.size(), entry.count);
        for (size_t i = 0; i < entry.count; ++i) {
            // Unsigned tables are read as uint16_t, so an entry above 32767 compares with its
            // positive value from the file.
            const long value = entry.isUnsigned ? static_cast<const std::uint16_t*>(entry.data)[i]
                                                : static_cast<const std::int16_t*>(entry.data)[i];
            ASSERT_EQ(value, found->second[i]) << "at " << i;
        }
    }
}

TEST(CodecTablesTest, WindowsByFormulaStartAndEndAsDefined)
{
    const n6sbc::CodecMode& mode7 = n6sbc::ModeForRegions(7);
    // The first five and the last of 160 entries are checked, for both the analysis and the
    // synthesis window.
    EXPECT_EQ(std::vector<short>(mode7.analysisWindow, mode7.analysisWindow + 5), (std::vector<short>{89, 269, 449, 629, 809}));
    EXPECT_EQ(mode7.analysisWindow[159], 18317);
    EXPECT_EQ(std::vector<short>(mode7.synthesisWindow, mode7.synthesisWindow + 5), (std::vector<short>{88, 266, 444, 621, 799}));
    EXPECT_EQ(mode7.synthesisWindow[159], 18095);
}

TEST(CodecTablesTest, AnalysisWindowOf14RegionsByFormulaEqualsTheRecommendationTable)
{
    const n6sbc::CodecMode& mode14 = n6sbc::ModeForRegions(14);
    // memcmp compares the whole recommendation table, byte for byte, with the start of the mode's
    // window.
    EXPECT_EQ(std::memcmp(mode14.analysisWindow, n6sbc::tables::samples_to_rmlt_window, sizeof n6sbc::tables::samples_to_rmlt_window), 0);
}

// The transforms' unsaturated pair sums need every window and rotation entry above -32768.
TEST(CodecTablesTest, NoWindowOrRotationEntryIsTheMostNegativeValue)
{
    using namespace n6sbc::tables;
    // True when every one of count values is greater than -32768.
    const auto above = [](const std::int16_t* values, size_t count) {
        return std::all_of(values, values + count, [](std::int16_t v) { return v > -32768; });
    };
    for (const int regions : {7, 14, 28}) {
        const n6sbc::CodecMode& mode = n6sbc::ModeForRegions(regions);
        EXPECT_TRUE(above(mode.analysisWindow, static_cast<size_t>(mode.frameLength))) << regions;
        EXPECT_TRUE(above(mode.synthesisWindow, static_cast<size_t>(mode.frameLength))) << regions;
    }
    // sizeof / 2 counts the int16 entries of each two-dimensional table.
    EXPECT_TRUE(above(&a_cos_msin_2[0][0], sizeof a_cos_msin_2 / 2));
    EXPECT_TRUE(above(&a_cos_msin_4[0][0], sizeof a_cos_msin_4 / 2));
    EXPECT_TRUE(above(&a_cos_msin_8[0][0], sizeof a_cos_msin_8 / 2));
    EXPECT_TRUE(above(&a_cos_msin_16[0][0], sizeof a_cos_msin_16 / 2));
    EXPECT_TRUE(above(&a_cos_msin_32[0][0], sizeof a_cos_msin_32 / 2));
    EXPECT_TRUE(above(&a_cos_msin_64[0][0], sizeof a_cos_msin_64 / 2));
    EXPECT_TRUE(above(&s_cos_msin_2[0][0], sizeof s_cos_msin_2 / 2));
    EXPECT_TRUE(above(&s_cos_msin_4[0][0], sizeof s_cos_msin_4 / 2));
    EXPECT_TRUE(above(&s_cos_msin_8[0][0], sizeof s_cos_msin_8 / 2));
    EXPECT_TRUE(above(&s_cos_msin_16[0][0], sizeof s_cos_msin_16 / 2));
    EXPECT_TRUE(above(&s_cos_msin_32[0][0], sizeof s_cos_msin_32 / 2));
    EXPECT_TRUE(above(&s_cos_msin_64[0][0], sizeof s_cos_msin_64 / 2));
}

} // namespace
