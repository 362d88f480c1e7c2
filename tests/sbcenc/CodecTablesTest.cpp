#include "sbcenc/SbcTables.h"
#include "sbcenc/codec/CodecMode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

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
    ASSERT_EQ(expected.size(), std::size(n6sbc::tables::AllTables));
    for (const auto& entry : n6sbc::tables::AllTables) {
        SCOPED_TRACE(entry.name);
        const auto found = expected.find(entry.name);
        ASSERT_NE(found, expected.end());
        ASSERT_EQ(found->second.size(), entry.count);
        for (size_t i = 0; i < entry.count; ++i) {
            const long value = entry.isUnsigned ? static_cast<const std::uint16_t*>(entry.data)[i]
                                                : static_cast<const std::int16_t*>(entry.data)[i];
            ASSERT_EQ(value, found->second[i]) << "at " << i;
        }
    }
}

TEST(CodecTablesTest, WindowsByFormulaStartAndEndAsDefined)
{
    const n6sbc::CodecMode& mode7 = n6sbc::ModeForRegions(7);
    EXPECT_EQ(std::vector<short>(mode7.analysisWindow, mode7.analysisWindow + 5), (std::vector<short>{89, 269, 449, 629, 809}));
    EXPECT_EQ(mode7.analysisWindow[159], 18317);
    EXPECT_EQ(std::vector<short>(mode7.synthesisWindow, mode7.synthesisWindow + 5), (std::vector<short>{88, 266, 444, 621, 799}));
    EXPECT_EQ(mode7.synthesisWindow[159], 18095);
}

TEST(CodecTablesTest, AnalysisWindowOf14RegionsByFormulaEqualsTheRecommendationTable)
{
    const n6sbc::CodecMode& mode14 = n6sbc::ModeForRegions(14);
    EXPECT_EQ(std::memcmp(mode14.analysisWindow, n6sbc::tables::samples_to_rmlt_window, sizeof n6sbc::tables::samples_to_rmlt_window), 0);
}

} // namespace
