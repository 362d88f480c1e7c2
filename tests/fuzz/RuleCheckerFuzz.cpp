// The rule checkers on any trigger-pin option values a project file may hold, over sentences
// with and without loops and custom steps: each rule counts the errors it lists, marks only
// pins as sentence owners, lists every sentence it leaves unowned when it lists any, and finds
// the same again on a second run (the ranges it swapped stay swapped).
#include "tests/fuzz/FuzzInput.h"

#include "appmodel/Xf_app.h"
#include "core/Global.h"
#include "core/Treestream.h"
#include "platform/Error.h"
#include "project/ITwSoundTable.h"
#include "project/Projecttw.h"
#include "project/Rulechecker_n6c.h"
#include "project/Rulechecker_n6v.h"
#include "project/Rulechecker_nw40.h"
#include "project/Twgroup.h"
#include "project/Twtrigger.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A sound table with no sections: any index has encoder type -1, the default encoder is always 3,
// and the setters do nothing.
class NoSounds : public ITwSoundTable {
public:
    int SectionCount() const override { return 0; }
    std::int32_t EncTypeAt(int) const override { return -1; }
    void Clear() override {}
    std::int32_t GetDefaultEncoder() const override { return 3; }
    void SetDefaultEncoder(std::int32_t) override {}

protected:
    ITwSection* SectionAt(int) const override { return nullptr; }
};

// A grid "io" whose option TgMode0 lists a selector mode for P00 to P03.
const char* const kDescription =
    "<R><category><name>function</name><option><name>interface</name><type>int</type><default>1</default>"
    "<store>0x10,0x07,0</store></option></category>"
    "<grid><name>io</name><option><name>TgMode0</name><type>2dim</type><count>4</count><max_col>3</max_col>"
    "<list><name>mode</name><count>3</count><select>0:off|1:key|2:selector</select>"
    "<store>0:0x40,0|1:0x40,1|2:0x41,1</store></list>"
    "<flag><name>P00</name><col>0</col><bind>list,mode,0,1,show</bind></flag>"
    "<flag><name>P01</name><col>1</col><bind>list,mode,1,1,show</bind></flag>"
    "<flag><name>P02</name><col>2</col><bind>list,mode,2,1,show</bind></flag>"
    "<flag><name>P03</name><col>3</col><bind>list,mode,3,1,show</bind></flag>"
    "</option></grid></R>";

// Built once and shared by every input. The chip map holds each table entry except Id 0. The body,
// solution and the two custom steps chime and volume are set, and the description is loaded as
// "R".
struct Setup {
    Setup()
    {
        for (const TChipDetails& chip : ChipTable) {
            if (chip.Id != 0)
                chips[chip.Id] = chip;
        }
        project.SetChipMap(&chips);
        project.SetSoundTable(&sounds);
        project.ResetProject();
        project.SetBody("N6C31KT");
        project.SetSolution("buttons");
        project.CstStepProfile().ParseLine({"chime { typical, 0x01A5, 0, na, na, na }", "volume { option, 0x02A5, 1, 0, 10, na }"});
        const auto path = folder.Path() / "app.xml";
        // The temporary stream is flushed and closed at the end of this statement, before the file
        // is loaded.
        std::ofstream(path) << kDescription;
        ChipAppXf.LoadFromFile("R", path.string());
    }

    // The folder is declared first, so it exists before the constructor body writes into it and
    // lasts as long as Setup.
    twtest::TempDir folder;
    TProjectTW::ChipMap chips;
    NoSounds sounds;
    TProjectTW project;
};

// The node byte, masked to 7 bits and taken modulo NodeCount + 2, picks one of these nine names or
// one of the two names written directly in Build.
const char* const kNodes[] = {"io/TgMode0",  "io/FirstGroup0", "io/LastGroup0", "io/io_direction", "io/TgMode1",
                              "io/FirstGroup1", "io/TgMode2",  "io/FirstGroup2", "io/io_direction2"};
constexpr std::size_t NodeCount = sizeof kNodes / sizeof kNodes[0];

const char* const kRules[] = {"max_play_rate",          "h01.loop_cannot_in_irretrigger", "h01.tg_sentence_range",
                              "t01.loop_cannot_in_irretrigger", "t01.tg_sentence_range", "t01.step_type_of_option_pin",
                              "p01.control_pin_existence"};

// The two bits of kind pick one of these: a plain step, a loop, custom steps (volume then chime),
// or volume alone.
const char* const kSentences[] = {"<mute:1>", "<loop.begin><mute:1><loop.end>", "<volume:1><chime>", "<volume:2>"};

// Byte 0: the sentence count; bytes 1 to 3: two bits of kind per sentence; then records of four
// bytes: node (high bit: a small value), pin, and a 16-bit value.
void Build(TProjectTW& project, const std::uint8_t* data, std::size_t size)
{
    // The project is static, so the previous input's sentences and option values are wiped first.
    TTwTrigger& trigger = *project.TriggerTable().GetTrigger(0);
    trigger.SetCount(0);
    project.GetAppXmlNode().ClearChildren();
    // 0 to 12 sentences.
    const int count = size > 0 ? data[0] % 13 : 0;
    for (int k = 0; k < count; ++k) {
        const std::size_t byte = 1 + static_cast<std::size_t>(k / 4);
        // Reads as (data[byte] >> (k % 4 * 2)) & 3. For k = 5 this is byte 2 shifted by 2. Missing
        // bytes give kind 0.
        const int kind = byte < size ? data[byte] >> (k % 4 * 2) & 3 : 0;
        trigger.AddGroup()->SetText(kSentences[kind]);
    }
    // Records always start at byte 4, whatever the count, and a trailing partial record is
    // ignored. With 10 bytes, one record uses bytes 4 to 7, and bytes 8 and 9 are dropped.
    for (std::size_t at = 4; at + 4 <= size; at += 4) {
        const std::uint8_t node = data[at];
        const int pin = data[at + 1] % 24;
        const int raw = data[at + 2] | data[at + 3] << 8;
        // With the high bit set, raw % 260 - 2 gives -2 to 257. Otherwise the value is the full 0
        // to 65535.
        const std::int32_t value = (node & 0x80) != 0 ? raw % 260 - 2 : raw;
        char name[40];
        // Node 0x85 gives 5 % 11 = 5, so a name such as "io/FirstGroup1/P07", with a small value.
        // Slot 9 names ifpin 1 to 5, and slot 10 names function/interface.
        if ((node & 0x7F) % (NodeCount + 2) < NodeCount)
            std::snprintf(name, sizeof name, "%s/P%02d", kNodes[(node & 0x7F) % (NodeCount + 2)], pin);
        else if ((node & 0x7F) % (NodeCount + 2) == NodeCount)
            std::snprintf(name, sizeof name, "io/ifpin%d/pin.index", pin % 5 + 1);
        else
            std::snprintf(name, sizeof name, "function/interface");
        project.GetAppXmlNode().SetInt(name, value);
    }
}

// Owners are -1 for unowned or a pin from 0 to 23. When any " is NOT used !" line is listed,
// errors and warnings together must list exactly as many as the sentences left at -1.
void CheckOwners(const TTwTrigger& trigger, const TRuleChecker& checker)
{
    int unowned = 0;
    for (int k = 0; k < trigger.Count(); ++k) {
        const std::int32_t owner = trigger.GetGroup(k)->OwnerMark;
        if (owner < -1 || owner > 23)
            twfuzz::Finding("a sentence is owned by no pin");
        unowned += owner == -1 ? 1 : 0;
    }
    const auto unused = [](const std::vector<std::string>& lines) {
        return std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line.ends_with(" is NOT used !"); });
    };
    const auto listed = unused(checker.Errors()) + unused(checker.Warnings());
    if (listed != 0 && listed != unowned)
        twfuzz::Finding("the unused sentences listed differ from those left unowned");
}

// Checks the count against the list, then owners. A second run must repeat both lists, so swapped
// ranges and owner marks left by the first run must not change the outcome.
void Run(TProjectTW& project, TRuleChecker& checker, const char* rule)
{
    try {
        const int errors = checker.CheckRule(project, rule);
        if (errors != static_cast<int>(checker.Errors().size()))
            twfuzz::Finding("the error count differs from the errors listed");
        CheckOwners(*project.TriggerTable().GetTrigger(0), checker);
        const std::vector<std::string> firstErrors = checker.Errors();
        const std::vector<std::string> firstWarnings = checker.Warnings();
        checker.CheckRule(project, rule);
        if (checker.Errors() != firstErrors || checker.Warnings() != firstWarnings)
            twfuzz::Finding("a second run of the rule finds something else");
    } catch (const tw::Error&) {
        // The nw40 checker has no H01 rules.
        if (&checker != &RuleChecker_nw40 || !std::string(rule).starts_with("h01."))
            twfuzz::Finding("a rule raised an exception");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Setup setup;
    // Each checker gets a freshly built project, since the previous checker's runs may have
    // changed it.
    for (TRuleChecker* checker : {static_cast<TRuleChecker*>(&RuleChecker_n6c), static_cast<TRuleChecker*>(&RuleChecker_nw40),
                                  static_cast<TRuleChecker*>(&RuleChecker_n6v)}) {
        Build(setup.project, data, size);
        for (const char* rule : kRules)
            Run(setup.project, *checker, rule);
    }
    return 0;
}
