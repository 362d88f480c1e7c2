/*
 * Builds large TTreeStream trees and times writing them to a byte string, reading them back,
 * saving and loading a file, freeing them, and finding nodes by path. MakeTree is the shared
 * fixture: groups under the root hold integers, texts and a few byte blocks, the blocks copied
 * from a node that BlockNode fills by reading a hand-built record. The read and load benchmarks
 * parse what WriteTo and SaveToFile produced from that same tree. Only BM_TreeFree times the
 * freeing of a tree; the others pause the clock around it.
 */
#include "core/ByteReader.h"
#include "core/Treestream.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int kGroupSize = 1000;

// A node holding a byte block of the given size; blocks only come from reading data.
std::unique_ptr<TTreeStream> BlockNode(std::size_t size)
{
    // The size goes in as three little-endian bytes followed by a zero byte, so it must stay under
    // 16 MiB. For 4096 the bytes are 0x00, 0x10, 0x00, 0x00, followed by 4096 'b' bytes.
    const std::string record = std::string("\x04", 1) + std::string(4, '\0') + "\x07\x0FItems.ByteBlock\x11"
        + std::string(1, static_cast<char>(size & 0xFF)) + std::string(1, static_cast<char>((size >> 8) & 0xFF))
        + std::string(1, static_cast<char>((size >> 16) & 0xFF)) + std::string(1, '\0') + std::string(size, 'b') + "\x12" + std::string(1, '\0');
    auto root = std::make_unique<TTreeStream>();
    // The record is read into a child named "block", so MakeTree takes the block from Child(0) of
    // the returned root.
    TTreeStream& node = root->AddChild("block");
    ByteReader in(record);
    node.ReadFrom(in);
    return root;
}

// nodes nodes in groups of 1000: two in three hold integers, one in three a text, a few a 4 KiB block.
std::unique_ptr<TTreeStream> MakeTree(int nodes)
{
    const auto blocks = BlockNode(4096);
    auto root = std::make_unique<TTreeStream>("Drovel Project File");
    TTreeStream* group = root.get();
    for (int i = 1; i < nodes; ++i) {
        // An index with i % 1000 == 1 opens a group and holds no option: i=1 makes group0 and
        // i=1001 makes group1. Counting the root, the tree then has exactly nodes nodes, and
        // group0 gets the 999 options from i=2 to i=1000.
        if (i % kGroupSize == 1) {
            group = &root->AddChild("group" + std::to_string(i / kGroupSize));
            continue;
        }
        TTreeStream& node = group->AddChild("option" + std::to_string(i % kGroupSize));
        // Only indices with i % 100000 == 7 take the 4 KiB block: 10 of them for 1,000,000 nodes
        // and 1 for 100,000.
        if (i % 100000 == 7) {
            node.AssignValue(blocks->Child(0));
            node.SetName("block" + std::to_string(i));
        } else if (i % 3 == 0) {
            node.SetString("", "value text " + std::to_string(i));
            node.SetName("text" + std::to_string(i % kGroupSize));
        } else {
            node.SetIntValue(i * 7);
        }
    }
    return root;
}

void SetCounters(benchmark::State& state, std::size_t bytes, int nodes)
{
    // bytes is the size of a single written tree, so the total is the iteration count times one
    // tree's size.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    // kIsIterationInvariantRate multiplies nodes by the iteration count and divides by the elapsed
    // time, which gives nodes per second.
    state.counters["nodes/s"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_TreeWrite(benchmark::State& state)
{
    const int nodes = static_cast<int>(state.range(0));
    const auto tree = MakeTree(nodes);
    std::string bytes;
    for (auto _ : state) {
        bytes.clear();
        // bytes was cleared just before this, so after the loop it holds the output of a single
        // write, whether WriteTo appends or overwrites.
        tree->WriteTo(bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    SetCounters(state, bytes.size(), nodes);
}

void BM_TreeRead(benchmark::State& state)
{
    const int nodes = static_cast<int>(state.range(0));
    std::string bytes;
    MakeTree(nodes)->WriteTo(bytes);
    for (auto _ : state) {
        auto tree = std::make_unique<TTreeStream>();
        ByteReader in(bytes);
        tree->ReadFrom(in);
        benchmark::DoNotOptimize(tree.get());
        // Destroying the tree is kept out of the timing, so only parsing is measured.
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
    SetCounters(state, bytes.size(), nodes);
}

std::string BenchFile()
{
    // The process id in the name keeps two runs at the same time from sharing one file. Each file
    // benchmark removes the file when it ends.
    return (std::filesystem::temp_directory_path() / ("tw-bench-" + std::to_string(::getpid()) + ".twp")).string();
}

void BM_TreeSaveToFile(benchmark::State& state)
{
    const int nodes = static_cast<int>(state.range(0));
    const auto tree = MakeTree(nodes);
    const std::string file = BenchFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(tree->SaveToFile(file));
    // The file size is read after the loop, so it is the size of the last save.
    SetCounters(state, std::filesystem::file_size(file), nodes);
    std::filesystem::remove(file);
}

void BM_TreeLoadFromFile(benchmark::State& state)
{
    const int nodes = static_cast<int>(state.range(0));
    const std::string file = BenchFile();
    MakeTree(nodes)->SaveToFile(file);
    for (auto _ : state) {
        auto tree = std::make_unique<TTreeStream>();
        benchmark::DoNotOptimize(tree->LoadFromFile(file));
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
    SetCounters(state, std::filesystem::file_size(file), nodes);
    std::filesystem::remove(file);
}

void BM_TreeFree(benchmark::State& state)
{
    const int nodes = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Building the tree is untimed; only the reset, which destroys every node, is measured.
        state.PauseTiming();
        auto tree = MakeTree(nodes);
        state.ResumeTiming();
        tree.reset();
    }
    state.counters["nodes/s"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsIterationInvariantRate);
}

// Find by path among the children of one wide node; the first lookup builds the index.
void BM_FindWide(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    TTreeStream root;
    TTreeStream& wide = root.AddChild("wide");
    for (int i = 0; i < width; ++i)
        wide.AddChild("Option" + std::to_string(i)).SetIntValue(i);
    std::vector<std::string> paths;
    // A step of width / 100 takes 100 evenly spaced children: width 100 uses every child, and
    // width 10000 uses every hundredth. The paths spell option in lower case, while the children
    // were added as Option.
    for (int i = 0; i < width; i += width / 100)
        paths.push_back("wide/option" + std::to_string(i));
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(root.Find(paths[next]));
        // The lookups cycle through all the sampled paths instead of repeating one key.
        next = (next + 1) % paths.size();
    }
    state.counters["lookups/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

// Find of the deepest node of a chain; the cost grows with the depth only.
void BM_FindDeep(benchmark::State& state)
{
    const int depth = static_cast<int>(state.range(0));
    TTreeStream root;
    TTreeStream* node = &root;
    std::string path;
    for (int i = 0; i < depth; ++i) {
        // Four siblings at each level mean every step of the path picks the level node out of five
        // children.
        for (int sibling = 0; sibling < 4; ++sibling)
            node->AddChild("s" + std::to_string(sibling));
        node = &node->AddChild("level" + std::to_string(i));
        // For a depth of 3 the path is "LEVEL0/LEVEL1/LEVEL2", in upper case, while the nodes
        // themselves are named level0, level1 and level2.
        path += (i ? "/" : "") + std::string("LEVEL") + std::to_string(i);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(root.Find(path));
    state.counters["levels/s"] = benchmark::Counter(static_cast<double>(depth), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(BM_TreeWrite)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeRead)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeSaveToFile)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TreeLoadFromFile)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TreeFree)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindWide)->Arg(100)->Arg(10000);
BENCHMARK(BM_FindDeep)->Arg(100)->Arg(1000)->Arg(10000);
