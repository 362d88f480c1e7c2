// The sentence-text parser on any text, for an N6 and an N2 chip: the steps end with an end
// step, their display text parses back to the same steps, and a sentence that passes its
// check writes exactly the bytes it counts.
#include "tests/fuzz/FuzzInput.h"

#include "core/Global.h"
#include "core/MemoryStream.h"
#include "project/ITwSoundTable.h"
#include "project/Projecttw.h"
#include "project/Twgroup.h"
#include "project/Twstep.h"
#include "project/Twtrigger.h"
#include "platform/Error.h"
#include "tests/support/FakeSectionTable.h"

#include <memory>

namespace {

// Three sections; the mp3 at index 2 has encoder type 4, and the others have 0.
class Sounds : public ITwSoundTable {
public:
    Sounds()
    {
        for (const char* name : {"a.wav", "b.wav", "c.mp3"})
            sections_.push_back(std::make_unique<FakeSection>(name, 0));
    }
    int SectionCount() const override { return static_cast<int>(sections_.size()); }
    std::int32_t EncTypeAt(int index) const override { return index == 2 ? 4 : 0; }
    void Clear() override {}
    std::int32_t GetDefaultEncoder() const override { return 0; }
    void SetDefaultEncoder(std::int32_t) override {}

protected:
    ITwSection* SectionAt(int index) const override { return sections_[static_cast<size_t>(index)].get(); }

private:
    std::vector<std::unique_ptr<FakeSection>> sections_;
};

// A chip's project with the section table and five custom steps. Voice and jump take their limits
// from $sectionindex and $sentenceindex, and tone has a fixed 1.
struct Chip {
    explicit Chip(const char* model)
    {
        for (const TChipDetails& chip : ChipTable) {
            if (chip.Id != 0)
                chips[chip.Id] = chip;
        }
        project.SetChipMap(&chips);
        project.SetSoundTable(&sounds);
        project.ResetProject();
        project.SetBody(model);
        project.CstStepProfile().ParseLine({
            "chime { typical, 0x01A5, 0, na, na, na }",
            "volume { option, 0x02A5, 1, 0, 10, na }",
            "voice { option, 0x03A5, 1, $sectionindex, $sectionindex, na }",
            "jump { option, 0x04A5, 1, $sentenceindex, $sentenceindex, na }",
            "tone: 1 { option, 0x05A5, 1, na, na, 1 }",
        });
    }

    TProjectTW::ChipMap chips;
    Sounds sounds;
    TProjectTW project;
};

// Command types, one per step, so two parses can be compared step by step as well as by text.
std::vector<std::int32_t> TypesOf(const TTwGroup& group)
{
    std::vector<std::int32_t> types;
    for (int i = 0; i < group.Count(); ++i)
        types.push_back(group.GetStep(i)->CmdType());
    return types;
}

void Run(Chip& chip, const std::string& text)
{
    TTwTrigger& trigger = *chip.project.TriggerTable().GetTrigger(0);
    // The sentence under test is group 0; group 1 holds its reparse only briefly.
    trigger.SetCount(0);
    TTwGroup& group = *trigger.AddGroup();
    group.SetText(text);
    if (group.Count() == 0 || group.GetLastStep()->CmdType() != TTwStep::CmdEnd)
        twfuzz::Finding("a parsed sentence does not end with an end step");

    TTwGroup& again = *trigger.AddGroup();
    again.SetText(group.GetStepsText());
    if (again.GetStepsText() != group.GetStepsText() || TypesOf(again) != TypesOf(group))
        twfuzz::Finding("the steps text does not parse back to the same steps");
    // Removing the reparse leaves one sentence for the link, check and write below.
    trigger.Delete(1);

    // Steps are linked to sections before the syntax check.
    for (int i = 0; i < group.Count(); ++i)
        group.GetStep(i)->LinkSection();
    int messages = 0;
    // Each reported message adds one, so the returned count must equal the messages seen.
    const int errors = group.CheckSyntax([&](const std::string&, std::uint32_t) { ++messages; });
    if (errors != messages)
        twfuzz::Finding("the error count differs from the messages reported");
    // Only sentences that pass their check are written.
    if (errors != 0)
        return;
    TMemoryStream image;
    std::int32_t a = 0;
    std::int32_t b = 0;
    try {
        // Both counters passed in must also end at the written size.
        const std::int32_t written = group.WriteToROM(image, a, b);
        if (written != group.GetByteCnt() || image.GetSize() != written || a != written || b != written)
            twfuzz::Finding("the written code differs from the counted size");
    } catch (const tw::Error& e) {
        // A custom step has no code on N2; anything else that passed the check must write.
        if (std::string(e.what()) != "TTwStep::GetByteCnt() not ready !")
            twfuzz::Finding("a checked sentence failed to write");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Built once each and reused; every input goes to the N6 chip, then to the N2 chip.
    static Chip n6("N6V73KT");
    static Chip n2("N2KW8Re");
    const std::string text(twfuzz::Bytes(data, size));
    Run(n6, text);
    Run(n2, text);
    return 0;
}
