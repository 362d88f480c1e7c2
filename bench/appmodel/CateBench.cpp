/*
 * Times loading a category table from a generated XML description and, on a loaded table, writing
 * defaults, building every category's rows and packing into a coder header. The description is
 * written to a temporary file and parsed once per process through a function-local static, whose
 * destructor removes the file at exit. Each timed loop builds only what the step under test needs.
 */
#include "appmodel/Xf_catetab.h"
#include "core/Treestream.h"
#include "project/Coder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

// A description of 20 categories with 50 options each, in the three option kinds.
namespace {

constexpr int kCategories = 20;
constexpr int kOptions = 50;

// Option kinds rotate with option % 3 (int, select, voice); the store address is (category * 13 +
// option) % 260, so category 2, option 5 gives 31.
std::string OptionXml(int category, int option)
{
    const std::string name = "<name>opt" + std::to_string(option) + "</name><text>Option " + std::to_string(option) + "</text>";
    const std::string store = "<store>" + std::to_string((category * 13 + option) % 260) + ",0xFF,0</store>";
    switch (option % 3) {
    case 0:
        return "<option>" + name + "<type>int</type><default>5</default><unit>10</unit><postfix>ms|ms</postfix><range>0,25</range>" + store +
               "</option>";
    case 1:
        return "<option>" + name + "<type>select</type><default>1</default><items>0:Off|1:On|2:Auto</items>" + store + "</option>";
    default:
        return "<option>" + name + "<type>voice</type><default>no sound</default>" + store + "</option>";
    }
}

class Description {
public:
    Description()
    {
        // The process id keeps parallel runs from sharing one file.
        path_ = std::filesystem::temp_directory_path() / ("tw_cate_bench_" + std::to_string(::getpid()) + ".xml");
        std::ofstream out(path_);
        out << "<N6V73KT>";
        for (int c = 0; c < kCategories; ++c) {
            out << "<category><name>cat" << c << "</name>";
            for (int o = 0; o < kOptions; ++o)
                out << OptionXml(c, o);
            out << "</category>";
        }
        out << "</N6V73KT>";
        // Closing flushes the file before it is parsed.
        out.close();
        xml.LoadFromFile(path_.string());
    }
    ~Description() { std::filesystem::remove(path_); }

    TXmlFile xml;

private:
    std::filesystem::path path_;
};

Description& SharedDescription()
{
    static Description description;
    return description;
}

void BM_CateTabLoad(benchmark::State& state)
{
    Description& description = SharedDescription();
    for (auto _ : state) {
        // A fresh tree and table each iteration, so every load starts empty.
        TTreeStream own;
        TXf_CateTab table;
        table.SetValueTree(&own);
        benchmark::DoNotOptimize(table.Load(description.xml, "N6V73KT"));
    }
    // Items are the options of one load, 20 × 50 = 1000 per iteration.
    state.SetItemsProcessed(state.iterations() * kCategories * kOptions);
}
BENCHMARK(BM_CateTabLoad)->Unit(benchmark::kMillisecond);

// Defaults, the rows of every category and one packing pass: what opening the program dialog and a build cost.
void BM_CateTabDefaultsRowsAndPack(benchmark::State& state)
{
    Description& description = SharedDescription();
    TTreeStream own;
    TXf_CateTab table;
    table.SetValueTree(&own);
    // Loaded once outside the timed loop, so only defaults, rows and packing are measured.
    table.Load(description.xml, "N6V73KT");
    for (auto _ : state) {
        TTreeStream values;
        table.InitDefaults(values);
        for (TXf_Cate* category = table.First(); category != nullptr; category = table.Next())
            category->BuildRows(values);
        TCoder coder;
        table.SaveToROM(values, 0, {coder, nullptr});
        benchmark::DoNotOptimize(coder.Header());
    }
    state.SetItemsProcessed(state.iterations() * kCategories * kOptions);
}
BENCHMARK(BM_CateTabDefaultsRowsAndPack)->Unit(benchmark::kMillisecond);

} // namespace
