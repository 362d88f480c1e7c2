#pragma once

#include "appmodel/Xf_app.h"
#include "audio/SectionTableMutex.h"
#include "audio/TwSectionTable.h"
#include "core/Cfgprofile.h"
#include "core/Treestream.h"
#include "project/Rulechecker.h"
#include "tests/project/SentenceFixture.h"
#include "tests/support/TempDir.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace twtest {

// One option value below the program's node: a path and an integer.
using OptionValues = std::vector<std::pair<std::string, std::int32_t>>;

// Keeps the user profile of a test to itself; the given lines become "config.pro".
class ScopedProfile {
public:
    explicit ScopedProfile(const std::string& lines = {}) : saved_(CfgProfile)
    {
        const auto path = dir_.Path() / "config.pro";
        WriteFileBytes(path, lines);
        CfgProfile.LoadFromFile(path.string());
    }
    ~ScopedProfile() { CfgProfile = saved_; }
    ScopedProfile(const ScopedProfile&) = delete;
    ScopedProfile& operator=(const ScopedProfile&) = delete;

private:
    TempDir dir_;
    TCfgProfile saved_;
};

// The chip program's description read from the XML text; emptied at the end of the test.
class ScopedChipApp {
public:
    ScopedChipApp() = default;
    explicit ScopedChipApp(const std::string& body) { Load(body); }
    ~ScopedChipApp() { ChipAppXf.Clear(); }
    ScopedChipApp(const ScopedChipApp&) = delete;
    ScopedChipApp& operator=(const ScopedChipApp&) = delete;

    // The body goes inside the root element "R".
    void Load(const std::string& body)
    {
        const auto path = dir_.Path() / "app.xml";
        WriteFileBytes(path, "<R>" + body + "</R>");
        ChipAppXf.LoadFromFile("R", path.string());
    }

private:
    TempDir dir_;
};

// What the sound file table needs around it; the play-rate rule reads only its entries.
struct SectionTableHost : ISoundContext, IEncodeQueue, ISectionProject {
    TChipID GetChipId() const override { return 6101; }
    std::string GetMetaFolder() const override { return {}; }
    std::string GetProgramFolder() const override { return {}; }
    void Enqueue(TEncJobKind, TTwSection*) override {}
    bool EvalDynamicFlag(std::string_view) const override { return false; }
    bool IsDecoderAvailable(std::string_view) const override { return true; }
    std::string GetBodyAlias() const override { return {}; }
    std::string GetAppName() const override { return {}; }
    std::optional<std::int32_t> GetAppInt(std::string_view) const override { return std::nullopt; }
    void GuiSync_DsChanged(std::string_view) override {}
    std::optional<std::vector<ISectionStep*>> LastTriggerPlaySteps() override { return std::nullopt; }
    std::vector<TSoundRef> CollectVoiceRefs() override { return {}; }

    void Add(const std::string& name, std::int32_t rate, EncType model)
    {
        auto& section = *static_cast<TTwSection*>(table.Item(table.Add(table.NewItem())));
        section.FileName.Set(name);
        section.PlayRate = rate;
        section.Model = model;
    }

    TSectionTableMutex lock;
    TTwSectionTable table{*this, *this, lock, *this};
};

// A project with a chosen program, whose pin options and sentences the rules read.
struct RuleProject : SentenceProject {
    explicit RuleProject(const std::string& model = "N6C31KT") : SentenceProject(model)
    {
        project.SetSolution("buttons");
    }

    TTreeStream& Options() { return project.GetAppXmlNode(); }

    static std::string Pin(int pin)
    {
        char name[8];
        std::snprintf(name, sizeof name, "P%02d", pin);
        return name;
    }

    // The same value for the pins from first to last of the node.
    void SetPins(const std::string& node, int first, int last, std::int32_t value)
    {
        for (int pin = first; pin <= last; ++pin)
            Options().SetInt(node + "/" + Pin(pin), value);
    }

    void Set(const OptionValues& values)
    {
        for (const auto& [path, value] : values)
            Options().SetInt(path, value);
    }

    std::int32_t Get(const std::string& path) { return Options().GetInt(path, -1); }

    // Sentences without a loop, or with one.
    void Plain(int count)
    {
        for (int i = 0; i < count; ++i)
            Sentence("<mute:1>");
    }
    void Looping() { Sentence("<loop.begin><mute:1><loop.end>"); }

    int Run(TRuleChecker& checker, const std::string& rule) { return checker.CheckRule(project, rule); }
};

} // namespace twtest
