// Folder masks and UTF-8 character counts, side by side with the C library's fnmatch and
// mbrtowc that one would reach for instead (neither reads masks nor bad bytes our way).
#include "platform/FileMask.h"
#include "platform/Utf8.h"

#include <benchmark/benchmark.h>
#include <clocale>
#include <cwchar>
#include <fnmatch.h>
#include <string>
#include <vector>

namespace {

// A folder's worth of names, a third of them with non-ASCII letters.
const std::vector<std::string>& Names()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (int i = 0; i < 1000; ++i) {
            // Stems cycle with i % 3: 0 gives the umlaut stem, 1 the CJK stem and 2 the ASCII
            // stem. The extension alternates by parity, so half the names end in upper-case .WAV.
            const std::string stem = i % 3 == 0 ? "Äbschnitt_" : i % 3 == 1 ? "語音_" : "voice_";
            list.push_back(stem + std::to_string(i) + (i % 2 == 0 ? ".WAV" : ".mp3"));
        }
        return list;
    }();
    return names;
}

// Mixed text of about 1 MiB.
const std::string& Text()
{
    static const std::string text = [] {
        std::string out;
        // The mixed line is repeated until the text reaches 1 MiB, so the text ends slightly above
        // 1 << 20 bytes with a whole line last.
        while (out.size() < (1 << 20))
            out += "Tonewright 語音晶片 Ärger straße 😀 ";
        return out;
    }();
    return text;
}

void BM_MatchesFileMask(benchmark::State& state)
{
    for (auto _ : state) {
        int matched = 0;
        for (const std::string& name : Names())
            matched += platform::MatchesFileMask("*.wav", name) ? 1 : 0;
        benchmark::DoNotOptimize(matched);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Names().size()));
}
BENCHMARK(BM_MatchesFileMask);

void BM_FnmatchCaseFold(benchmark::State& state)
{
    for (auto _ : state) {
        int matched = 0;
        for (const std::string& name : Names())
            matched += ::fnmatch("*.wav", name.c_str(), FNM_CASEFOLD) == 0 ? 1 : 0;
        benchmark::DoNotOptimize(matched);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Names().size()));
}
BENCHMARK(BM_FnmatchCaseFold);

void BM_Utf8Length(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::Utf8Length(Text()));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(Text().size()));
}
BENCHMARK(BM_Utf8Length);

void BM_MbrtowcLength(benchmark::State& state)
{
    // mbrtowc decodes by LC_CTYPE, so a UTF-8 locale is set before the loop.
    std::setlocale(LC_CTYPE, "C.UTF-8");
    const std::string& text = Text();
    for (auto _ : state) {
        std::size_t count = 0;
        std::mbstate_t mbstate{};
        for (std::size_t pos = 0; pos < text.size(); ++count) {
            const std::size_t length = std::mbrtowc(nullptr, text.data() + pos, text.size() - pos, &mbstate);
            // A null character gives 0, and an invalid or incomplete sequence gives (size_t)-1 or
            // -2, both above 4. Each of these moves one byte and counts one character; otherwise
            // the position moves by the sequence length.
            pos += length == 0 || length > 4 ? 1 : length;
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_MbrtowcLength);

} // namespace
