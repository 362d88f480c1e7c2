// A description of 200 grids of 50 options each (every option type in turn): reading the
// XML, loading its grids, writing their defaults and packing them into the header in two passes.
#include "appmodel/Xf_gridtab.h"
#include "core/Treestream.h"
#include "core/Xmlfile.h"
#include "project/Coder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

// Counts shared by the generated XML, the load check and the options counter.
constexpr int GridCount = 200;
constexpr int OptionsPerGrid = 50;

// Two upper-case hex digits at least: 10 gives "0x0A", 300 gives "0x12C".
std::string Hex(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

// Three bits, 0 to 2, all stored at the same address.
std::string FlagOption(const std::string& name, int address)
{
    return "<option><name>" + name + "</name><type>flag</type><text>Bits</text>"
           "<bit.checked>1|0|1</bit.checked><bit.list>0:A|1:B|2:C</bit.list>"
           "<bit.store>" + Hex(address) + ",1,0,0|" + Hex(address) + ",1,1,1|" + Hex(address) + ",1,2,0</bit.store></option>";
}

// Four flags in columns 0 to 3, each stored at the address with the bool_expr named "on".
std::string FlagsOption(const std::string& name, int address)
{
    std::string xml = "<option><name>" + name + "</name><type>flags</type><count>4</count>"
                      "<fill_default_values>" + Hex(address) + "," + Hex(address) + ",0xF0,0x50</fill_default_values>"
                      "<bool_expr><name>on</name><expr>x == 1</expr></bool_expr>";
    for (int col = 0; col < 4; ++col) {
        xml += "<flag><name>f" + std::to_string(col) + "</name><col>" + std::to_string(col) + "</col><polarity>1</polarity><store>" +
               Hex(address) + ",1," + std::to_string(col) + ",1,on</store></flag>";
    }
    return xml + "</option>";
}

// Uses the address, the next one and the one after, so it reaches up to two past the wrapped
// value.
std::string TwoDimOption(const std::string& name, int address)
{
    return "<option><name>" + name + "</name><type>2dim</type><count>2</count>"
           "<list><name>mode</name><count>3</count><colors>255,0,0|0,255,0|0,0,255</colors>"
           "<select>0:Off|1:On|2:Auto</select><store>0:" + Hex(address) + ",0|1:" + Hex(address) + ",1|2:" +
           Hex(address + 1) + ",1</store></list>"
           "<range><name>lvl</name><min>0</min><max>15</max></range>"
           "<flag><name>m</name><col>0</col><bind>list,mode,3,1,show</bind></flag>"
           "<flag><name>l</name><col>1</col><bind>range,lvl," + Hex(address + 2) + ",15,4,5,show</bind></flag></option>";
}

// Three flags bound to the group "grp", whose three values are stored at the address.
std::string RadioOption(const std::string& name, int address)
{
    return "<option><name>" + name + "</name><type>radio_group</type><count>3</count>"
           "<flag><name>r0</name><col>0</col><bind>grp 1 show</bind></flag>"
           "<flag><name>r1</name><col>1</col><bind>grp 2 show</bind></flag>"
           "<flag><name>r2</name><col>2</col><bind>grp 3 show</bind></flag>"
           "<group><name>grp</name><item_count>3</item_count><default>1</default><max_value>3</max_value>"
           "<value_store>0:" + Hex(address) + ",0|1:" + Hex(address) + ",0x11|2:" + Hex(address) + ",0x10 + 0x12</value_store>"
           "</group></option>";
}

std::string MakeDescription()
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BENCH>\n";
    for (int grid = 0; grid < GridCount; ++grid) {
        xml += "<grid><name>grid" + std::to_string(grid) + "</name>\n";
        for (int option = 0; option < OptionsPerGrid; ++option) {
            const std::string name = "opt" + std::to_string(option);
            // Addresses wrap at 250: grid 5, option 3 gives 253 % 250 = 3.
            const int address = (grid * OptionsPerGrid + option) % 250;
            // The option kind rotates with option % 4: flag, flags, 2dim, radio_group.
            switch (option % 4) {
            case 0:
                xml += FlagOption(name, address);
                break;
            case 1:
                xml += FlagsOption(name, address);
                break;
            case 2:
                xml += TwoDimOption(name, address);
                break;
            default:
                xml += RadioOption(name, address);
                break;
            }
            xml += "\n";
        }
        xml += "</grid>\n";
    }
    return xml + "</BENCH>\n";
}

struct Description {
    Description()
    {
        path = std::filesystem::temp_directory_path() / ("tw_grid_bench_" + std::to_string(::getpid()) + ".xml");
        // The temporary stream is flushed and closed at the end of the statement, before the file
        // is parsed.
        std::ofstream(path, std::ios::binary) << MakeDescription();
        xml.LoadFromFile(path.string());
    }
    ~Description() { std::filesystem::remove(path); }

    // Replaces the value tree on each call, and throws with the table log when the load fails or
    // yields other than 200 grids, so a broken description is not timed as a fast one.
    void LoadGrids()
    {
        ownTree = std::make_unique<TTreeStream>();
        table.ValueTreeRoot = ownTree.get();
        if (!table.Load(xml, "BENCH") || table.Grids.size() != GridCount)
            throw std::runtime_error("the bench description did not load: " + table.Log.GetText());
    }

    std::filesystem::path path;
    TXmlFile xml;
    std::unique_ptr<TTreeStream> ownTree;
    TXf_GridTab table;
};

void BM_ReadDescription(benchmark::State& state)
{
    // Each call of a benchmark builds its own description outside the timed loop, writing the file
    // and removing it afterwards.
    Description description;
    for (auto _ : state) {
        TXmlFile xml;
        // A fresh file object each iteration, so every parse starts empty.
        benchmark::DoNotOptimize(xml.LoadFromFile(description.path.string()));
    }
    // Reports the size of the parsed file alongside the time.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(description.path));
}
BENCHMARK(BM_ReadDescription)->Unit(benchmark::kMillisecond);

void BM_LoadGrids(benchmark::State& state)
{
    Description description;
    for (auto _ : state)
        description.LoadGrids();
    // 200 × 50 = 10000 options per load.
    state.counters["options"] = GridCount * OptionsPerGrid;
}
BENCHMARK(BM_LoadGrids)->Unit(benchmark::kMillisecond);

void BM_WriteDefaults(benchmark::State& state)
{
    Description description;
    description.LoadGrids();
    for (auto _ : state) {
        // Fresh values each iteration, so the defaults are written into an empty tree.
        TTreeStream values;
        description.table.LoadDefault(values);
        benchmark::DoNotOptimize(values.ChildCount());
    }
}
BENCHMARK(BM_WriteDefaults)->Unit(benchmark::kMillisecond);

void BM_PackTwoPasses(benchmark::State& state)
{
    Description description;
    description.LoadGrids();
    TTreeStream values;
    // Defaults are written once, so only packing is timed, reusing one coder.
    description.table.LoadDefault(values);
    TCoder coder;
    for (auto _ : state) {
        // Pass 1 runs before pass 0, each after a reset of the store mask; the error log is
        // cleared once both have run.
        for (int pass : {1, 0}) {
            coder.ResetStoreMask();
            description.table.SaveToROM(coder, values, pass);
        }
        coder.ClearStoreErrorLog();
        benchmark::DoNotOptimize(coder.Header().data());
    }
}
BENCHMARK(BM_PackTwoPasses)->Unit(benchmark::kMillisecond);

} // namespace
