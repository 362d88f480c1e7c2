#pragma once

#include "tests/support/TempDir.h"
#include "tools/datapack/ObjFileWriter.h"

#include <filesystem>
#include <string>
#include <vector>

namespace twtest {

// A linked object file: one code section, two public routines, their symbols.
inline std::string LinkedObjRecords(const std::string& version = "2014.09.01")
{
    return "header TWOBJ " + version + " N6CORE 16 8 1 0 1\n"
           "section 1 1 0x01 0 3 0x0102 0x0400 A8010100FFFF\n"
           "public step_one 0 12 1\n"
           "public step_two 1 40 0\n"
           "symbol step_one 0 12 0 0x0000 5 0 0 0\n"
           "symbol step_two 1 40 0 0x0006 9 1 2 3\n";
}

// The log's lines without the log's one-blank prefix.
template <typename Log>
std::vector<std::string> LinesOf(const Log& log)
{
    std::vector<std::string> lines;
    for (const std::string& line : log.Lines())
        lines.push_back(line.substr(1));
    return lines;
}

// Writes the object file of the records into the folder; its path.
inline std::string WriteObj(const std::filesystem::path& path, const std::string& records)
{
    std::filesystem::create_directories(path.parent_path());
    WriteFileBytes(path, WriteObjFile(records));
    return path.string();
}

} // namespace twtest
