#pragma once

#include "appmodel/Xf_gridtab.h"
#include "core/Treestream.h"
#include "core/Xmlfile.h"
#include "platform/Error.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace gridtest {

inline std::string GridData(const std::string& name)
{
    return std::string(TW_TEST_DATA) + "/appmodel/grid/" + name;
}

// A description's grids loaded into a grid table over the description's own value tree.
struct LoadedGrids {
    explicit LoadedGrids(const std::string& file)
    {
        EXPECT_TRUE(xml.LoadFromFile(file)) << file;
        table.ValueTreeRoot = &ownTree;
        loaded = table.Load(xml, "TESTMODEL");
    }

    TXmlFile xml;
    TTreeStream ownTree;
    TXf_GridTab table;
    bool loaded = false;
};

// The lines of a text file, each without its line feed (trailing blanks kept).
inline std::vector<std::string> ReadLines(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}


} // namespace gridtest
