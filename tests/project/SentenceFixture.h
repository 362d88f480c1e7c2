/*
 * Provides test support for sentence checks: a fake sound table keeping file names and encoder
 * types in two parallel vectors, a chip map built from ChipTable, and SentenceProject.
 * SentenceProject wires the chip map and sound table into a TProjectTW, resets it, sets the chip
 * model and records what the trigger table's message callback reports. Tests add sentences to
 * trigger 0, link the play steps to sounds, then check or encode one group.
 */
#pragma once

#include "core/Global.h"
#include "core/MemoryStream.h"
#include "project/ITwSoundTable.h"
#include "project/Projecttw.h"
#include "project/Twgroup.h"
#include "project/Twstep.h"
#include "project/Twtrigger.h"
#include "tests/support/FakeSectionTable.h"

#include <memory>
#include <string>
#include <vector>

namespace twtest {

// A sound file table of named entries with their encoder types.
class FakeSoundTable : public ITwSoundTable {
public:
    // Both vectors grow together, so index i names the same sound's section and encoder type; each
    // section is given size 0.
    void AddSound(std::string fileName, std::int32_t encType)
    {
        sections_.push_back(std::make_unique<FakeSection>(std::move(fileName), 0));
        encTypes_.push_back(encType);
    }
    int SectionCount() const override { return static_cast<int>(sections_.size()); }
    std::int32_t EncTypeAt(int index) const override { return encTypes_[static_cast<size_t>(index)]; }
    void Clear() override
    {
        sections_.clear();
        encTypes_.clear();
    }
    std::int32_t GetDefaultEncoder() const override { return DefaultEncoder; }
    void SetDefaultEncoder(std::int32_t encType) override { DefaultEncoder = encType; }

    // Stays -1 until SetDefaultEncoder is called.
    std::int32_t DefaultEncoder = -1;

protected:
    ITwSection* SectionAt(int index) const override { return sections_[static_cast<size_t>(index)].get(); }

private:
    std::vector<std::unique_ptr<FakeSection>> sections_;
    std::vector<std::int32_t> encTypes_;
};

// Entries with Id 0 are skipped, and a repeated Id keeps the later entry.
inline TProjectTW::ChipMap TestChipMap()
{
    TProjectTW::ChipMap chips;
    for (const TChipDetails& chip : ChipTable) {
        if (chip.Id != 0)
            chips[chip.Id] = chip;
    }
    return chips;
}

// A reset project on a chip, with a sound table, collecting the messages of its checks.
struct SentenceProject {
    explicit SentenceProject(const std::string& model = "N6V73KT")
    {
        project.SetChipMap(&chips);
        project.SetSoundTable(&sounds);
        project.ResetProject();
        project.SetBody(model);
        // Each message and its colour are appended together, so messages[i] and colours[i] belong
        // to the same report.
        project.TriggerTable().MsgCallback = [this](const std::string& text, std::uint32_t colour) {
            messages.push_back(text);
            colours.push_back(colour);
        };
    }

    TTwTrigger& Trigger() { return *project.TriggerTable().GetTrigger(0); }

    TTwGroup& Sentence(const std::string& text)
    {
        TTwGroup& group = *Trigger().AddGroup();
        group.SetText(text);
        return group;
    }

    // Links every play step, as the sound table's build check does.
    void LinkSections()
    {
        for (int g = 0; g < Trigger().Count(); ++g) {
            for (int s = 0; s < Trigger().GetGroup(g)->Count(); ++s)
                Trigger().GetGroup(g)->GetStep(s)->LinkSection();
        }
    }

    int Check(TTwGroup& group) { return group.CheckSyntax(project.TriggerTable().MsgCallback); }

    // The group's code words as bytes.
    std::vector<std::uint8_t> Image(TTwGroup& group)
    {
        TMemoryStream image;
        // The two counters are passed by reference and then dropped; only the written bytes are
        // returned.
        std::int32_t a = 0;
        std::int32_t b = 0;
        group.WriteToROM(image, a, b);
        return image.Bytes();
    }

    // Members are destroyed in reverse order, so project is destroyed before the chips and sounds
    // it holds pointers to.
    TProjectTW::ChipMap chips = TestChipMap();
    FakeSoundTable sounds;
    TProjectTW project;
    std::vector<std::string> messages;
    std::vector<std::uint32_t> colours;
};

} // namespace twtest
