// Opening a large ".exm" description (decipher + parse) and reading all its options as the
// readers of descriptions do, next to parsing the same plain XML with pugixml alone and walking
// all its elements. Where page faults are dear (virtual machines),
// fresh memory for every document dominates; MALLOC_TRIM_THRESHOLD_=1000000000 and
// MALLOC_MMAP_THRESHOLD_=1000000000 in the environment show the parsing itself.
#include "core/Vdisk_encryptor.h"
#include "core/Xmlfile.h"
#include "tools/datapack/VdiskWriter.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

// The size is checked only between categories, so the description ends with a complete category
// and runs slightly over 5 MiB.
constexpr size_t DescriptionSize = 5 * 1024 * 1024;

// A description shaped like the maker's: categories of options with their properties.
std::string MakeDescription()
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<App>\n  <name>bench</name>\n  <categories>\n";
    // Each category always gets all 20 options, because the size test runs only before a new
    // category starts.
    for (int category = 0; xml.size() < DescriptionSize; ++category) {
        xml += "    <category>\n      <name>cat" + std::to_string(category) + "</name>\n";
        for (int option = 0; option < 20; ++option) {
            const std::string id = std::to_string(category) + "_" + std::to_string(option);
            xml += "      <option>\n        <name>opt" + id + "</name>\n        <type>select</type>\n"
                   "        <default>" + std::to_string(option % 4) + "</default>\n"
                   "        <store><addr>0x" + std::to_string(100 + option) + "</addr><mask>0x0F</mask><shift>4</shift></store>\n"
                   "        <text>Option " + id + " of the chip program</text>\n      </option>\n";
        }
        xml += "    </category>\n";
    }
    return xml + "  </categories>\n</App>\n";
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    // A temporary stream: it is flushed and closed at the end of this statement, before the file
    // is read.
    std::ofstream(path, std::ios::binary) << bytes;
}

// The plain and the enciphered description, written once and removed at exit.
struct Files {
    // The folder name carries the process id, so two runs at the same time write to separate
    // folders.
    Files() : folder(std::filesystem::temp_directory_path() / ("tw-xmlbench-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(folder);
        const std::string xml = MakeDescription();
        WriteFile(Plain(), xml);
        // The .exm is made from the very same XML, so the enciphered benchmarks and the plain ones
        // parse identical content.
        WriteFile(Exm(), VdiskWriter().Write(xml));
    }
    ~Files() { std::filesystem::remove_all(folder); }
    std::filesystem::path Plain() const { return folder / "app.xml"; }
    std::filesystem::path Exm() const { return folder / "app.exm"; }

    std::filesystem::path folder;
};

const Files& BenchFiles()
{
    // Created on first use by whichever benchmark runs first, and removed at exit by the
    // destructor of Files.
    static const Files files;
    return files;
}

// The walk of a reader of descriptions: every category, then every option with its properties.
size_t CountOptionProperties(const TXmlFile& xml)
{
    size_t count = 0;
    TXmlNodeMap categories;
    // Every category mapped here is read for its option records. The count sums the properties of
    // each option, so DoNotOptimize keeps the whole walk over the parsed document.
    xml.MapNodes("App/categories", "category", categories, "name");
    for (const auto& [name, category] : categories) {
        TXmlRecordTable options;
        xml.ReadRecordTable(category, "option", options);
        for (const auto& [key, properties] : options)
            count += properties.size();
    }
    return count;
}

size_t CountElements(pugi::xml_node node)
{
    size_t count = 0;
    for (pugi::xml_node child : node.children()) {
        // Only element nodes are counted, each once, at any depth; text and other node types are
        // skipped.
        if (child.type() == pugi::node_element)
            count += 1 + CountElements(child);
    }
    return count;
}

// The machine is shared: the fastest of the repetitions is the figure to compare.
double Fastest(const std::vector<double>& times)
{
    // This is added as a "min" statistic over the times of the repetitions, so it shows only when
    // the benchmark is run with repetitions.
    return *std::min_element(times.begin(), times.end());
}

void SetBytes(benchmark::State& state, const std::filesystem::path& path)
{
    // The bytes counted per iteration are the file on disk, which for the .exm is the enciphered
    // size, not the size of the XML.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::filesystem::file_size(path)));
}

void BM_ExmLoadAndWalk(benchmark::State& state)
{
    const std::string path = BenchFiles().Exm().string();
    for (auto _ : state) {
        // A fresh TXmlFile on each iteration, so the cost of new memory for every document is part
        // of the measured time.
        TXmlFile xml;
        xml.LoadFromFile(path);
        benchmark::DoNotOptimize(CountOptionProperties(xml));
    }
    SetBytes(state, path);
}
BENCHMARK(BM_ExmLoadAndWalk)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

void BM_PlainXmlFileLoadAndWalk(benchmark::State& state)
{
    const std::string path = BenchFiles().Plain().string();
    for (auto _ : state) {
        TXmlFile xml;
        xml.LoadFromFile(path);
        benchmark::DoNotOptimize(CountOptionProperties(xml));
    }
    SetBytes(state, path);
}
BENCHMARK(BM_PlainXmlFileLoadAndWalk)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

void BM_PugixmlLoadAndWalk(benchmark::State& state)
{
    const std::string path = BenchFiles().Plain().string();
    for (auto _ : state) {
        pugi::xml_document document;
        document.load_file(path.c_str());
        // Counts every element under App, the pugixml counterpart of the option walk above.
        benchmark::DoNotOptimize(CountElements(document.child("App")));
    }
    SetBytes(state, path);
}
BENCHMARK(BM_PugixmlLoadAndWalk)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

void BM_PugixmlParseOnly(benchmark::State& state)
{
    const std::string path = BenchFiles().Plain().string();
    for (auto _ : state) {
        pugi::xml_document document;
        // No walk here, so the parse can be compared with BM_PugixmlLoadAndWalk to isolate
        // pugixml's walk cost.
        benchmark::DoNotOptimize(document.load_file(path.c_str()));
    }
    SetBytes(state, path);
}
BENCHMARK(BM_PugixmlParseOnly)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

void BM_DecryptFileOnly(benchmark::State& state)
{
    const std::string path = BenchFiles().Exm().string();
    for (auto _ : state) {
        std::string plain;
        // This includes reading the file. BM_DecryptOnly reads the file once beforehand to time
        // the deciphering alone.
        benchmark::DoNotOptimize(TEncryptor_VDisk().DecryptFile(path, plain));
    }
    SetBytes(state, path);
}
BENCHMARK(BM_DecryptFileOnly)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

void BM_DecryptOnly(benchmark::State& state)
{
    std::ifstream in(BenchFiles().Exm(), std::ios::binary);
    // The whole container is read into memory once, outside the timed loop.
    const std::string container((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (auto _ : state) {
        std::string plain;
        benchmark::DoNotOptimize(TEncryptor_VDisk().Decrypt(container, plain));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * container.size()));
}
BENCHMARK(BM_DecryptOnly)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

} // namespace
