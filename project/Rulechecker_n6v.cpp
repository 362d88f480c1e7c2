/*
 * Checks which sentences the 6001 chip's pins reach, under rule set h01 or t01. Each public check
 * first selects a rule set, which loads its three pin masks, and then runs the loop, range or
 * step-type pass with those masks. The loop pass walks pins 0 to 15 through the group 0 nodes and
 * then pins 16 to 23 through a group of their own. The range pass claims sentences for pins and
 * then reports the ones left over. All errors go through AddError, and every check returns
 * ErrorCount().
 */
#include "project/Rulechecker_n6v.h"

#include "core/FormatText.h"
#include "platform/TextCase.h"
#include "project/detail/Rulecheckertexts.h"

TRuleChecker_n6v RuleChecker_n6v;

namespace {

struct TRuleSetMasks {
    const char* Name;
    std::uint32_t A;
    std::uint32_t B;
    std::uint32_t C;
};

// Each row's A, B and C go to pinMaskA_, pinMaskB_ and pinMaskC_ in that order; SetRuleSet matches
// the folded name against the row's name.
constexpr TRuleSetMasks RuleSets[] = {
    {"t01", 0xF07F, 0xFF, 0xF07F},
    {"h01", 0xF03F, 0x3F, 0x0F},
};

constexpr const char* kT01 = "t01";
constexpr const char* kH01 = "h01";
constexpr int HighPinBase = 16;
constexpr int HighPinCount = 8;

// Mode 8 takes the wide selector text; any other mode takes the text the caller passes.
const char* LoopMessage(std::int32_t mode, const char* irretrigger)
{
    return mode == 8 ? RuleText::kSelectorLoopWide : irretrigger;
}

} // namespace

void TRuleChecker_n6v::SetRuleSet(std::string_view name)
{
    // Folding the case first makes "T01" or "H01" pick the same row as the lower-case name;
    // ruleSet_ then keeps the table's own spelling, which is what CheckLoopByMasks compares to
    // kT01.
    const std::string folded = platform::FoldCase(name);
    for (const TRuleSetMasks& set : RuleSets) {
        if (folded != set.Name)
            continue;
        ruleSet_ = set.Name;
        pinMaskA_ = set.A;
        pinMaskB_ = set.B;
        pinMaskC_ = set.C;
    }
}

int TRuleChecker_n6v::Check_LoopInXXI_H01()
{
    SetRuleSet(kH01);
    return CheckLoopByMasks();
}

int TRuleChecker_n6v::Check_LoopInXXI_T01()
{
    SetRuleSet(kT01);
    return CheckLoopByMasks();
}

int TRuleChecker_n6v::Check_SentenceRange_H01()
{
    SetRuleSet(kH01);
    return CheckRangeByMasks();
}

int TRuleChecker_n6v::Check_SentenceRange_T01()
{
    SetRuleSet(kT01);
    return CheckLoopByMasks();
}

int TRuleChecker_n6v::Check_StepTypeOfOptionPin()
{
    SetRuleSet(kT01);
    // Uses mask A of rule set t01 as the pins to look at.
    return CheckStepTypes(RuleText::kStepTypeN6v, RuleText::kStepTypeNodesN6v, pinMaskA_, false);
}

int TRuleChecker_n6v::CheckLoopByMasks()
{
    // ruleSet_ is a std::string, so this compares the text, not the pointer.
    const bool t01 = ruleSet_ == kT01;
    TTreeStream* first = Node(RuleText::kFirstGroup0);
    TTreeStream* last = Node(RuleText::kLastGroup0);
    TTreeStream* mode = Node(RuleText::kTgMode0);
    TTreeStream* direction = Node(RuleText::kDirection);
    // The direction node is needed only under t01; any missing node ends the check before the high
    // pins are looked at.
    if (first == nullptr || last == nullptr || mode == nullptr || (t01 && direction == nullptr)) {
        AddError(RuleText::kMaskLoopNodes);
        return ErrorCount();
    }
    for (int pin = 0; pin < HighPinBase; ++pin) {
        // Under t01 a pin whose direction value is 0 is left out.
        if (!Selected(pinMaskA_, pin) || (t01 && PinValue(direction, pin) == 0))
            continue;
        const std::int32_t pinMode = PinValue(mode, pin);
        // A mode outside 0 to MaxLoopMode is reported and the pin is skipped, so no loop is
        // searched with it.
        if (!InRange(pinMode, 0, MaxLoopMode)) {
            AddError(FormatText(RuleText::kMaskLoopMode, pin));
            continue;
        }
        if (!SearchesLoops(pinMode))
            continue;
        const std::int32_t from = PinValue(first, pin);
        // Pins not in mask C have no last sentence of their own, so the span is the single
        // sentence from.
        const std::int32_t to = Selected(pinMaskC_, pin) ? PinValue(last, pin) : from;
        if (!InRange(from, 0, NoSentence - 1))
            AddError(FormatText(RuleText::kMaskLoopFirst, pin));
        else if (!InRange(to, 0, NoSentence - 1))
            AddError(FormatText(RuleText::kMaskLoopLast, pin));
        else
            ReportLoops(from, to, pin, LoopMessage(pinMode, RuleText::kIrretriggerLoopWide));
    }
    // Runs even when the low pins gave errors; its own errors add to the same count.
    CheckHighPinLoops(t01);
    return ErrorCount();
}

// Pins 16 to 23 have one sentence each.
void TRuleChecker_n6v::CheckHighPinLoops(bool t01)
{
    // t01 reads the group 2 nodes, h01 the group 1 nodes.
    const TTreeStream* first = Node(t01 ? RuleText::kFirstGroup2 : RuleText::kFirstGroup1);
    const TTreeStream* mode = Node(t01 ? RuleText::kTgMode2 : RuleText::kTgMode1);
    const TTreeStream* direction = t01 ? Node(RuleText::kDirection2) : nullptr;
    if (first == nullptr || mode == nullptr || (t01 && direction == nullptr)) {
        AddError(RuleText::kMaskLoopHighNodes);
        return;
    }
    for (int k = 0; k < HighPinCount; ++k) {
        const int pin = HighPinBase + k;
        // Mask B is indexed by k, 0 to 7, while the nodes are read at the pin number 16 + k.
        if (!Selected(pinMaskB_, k) || (t01 && PinValue(direction, pin) == 0))
            continue;
        const std::int32_t pinMode = PinValue(mode, pin);
        if (!InRange(pinMode, 0, MaxLoopMode)) {
            AddError(FormatText(RuleText::kMaskLoopHighMode, pin));
            continue;
        }
        if (!SearchesLoops(pinMode))
            continue;
        const std::int32_t sentence = PinValue(first, pin);
        if (!InRange(sentence, 0, NoSentence - 1))
            AddError(FormatText(RuleText::kMaskLoopHighFirst, pin));
        else
            ReportLoops(sentence, sentence, pin, LoopMessage(pinMode, RuleText::kIrretriggerLoop));
    }
}

// The range check of rule set h01; option values are never written back.
int TRuleChecker_n6v::CheckRangeByMasks()
{
    // Clears the owners left by an earlier run, so every claim below starts from nothing.
    ResetOwners();
    const TTreeStream* first = Node(RuleText::kFirstGroup0);
    const TTreeStream* last = Node(RuleText::kLastGroup0);
    if (first == nullptr || last == nullptr) {
        AddError(RuleText::kMaskRangeNodes);
        return ErrorCount();
    }
    for (int pin = 0; pin < HighPinBase; ++pin) {
        if (!Selected(pinMaskA_, pin))
            continue;
        const std::int32_t from = PinValue(first, pin);
        const std::int32_t to = Selected(pinMaskC_, pin) ? PinValue(last, pin) : from;
        // Both ends at NoSentence mean the pin has no sentence, and nothing is claimed; one end
        // alone at NoSentence is reported as out of range.
        if (from == NoSentence && to == NoSentence)
            continue;
        if (!InRange(from, 0, NoSentence - 1))
            AddError(FormatText(RuleText::kMaskRangeFirst, pin));
        else if (!InRange(to, 0, NoSentence - 1))
            AddError(FormatText(RuleText::kMaskRangeLast, pin));
        else
            ClaimRange(from, to, pin, TUndefinedText::Spanned);
    }
    // ReportUnused runs only once the high pins have claimed theirs; with their node missing, the
    // unused sentences go unreported.
    if (ClaimHighPins())
        ReportUnused();
    return ErrorCount();
}

// False when the pins' node is missing: the check ends there.
bool TRuleChecker_n6v::ClaimHighPins()
{
    const TTreeStream* first = Node(RuleText::kFirstGroup1);
    if (first == nullptr) {
        AddError(RuleText::kMaskRangeHighNodes);
        return false;
    }
    for (int k = 0; k < HighPinCount; ++k) {
        const int pin = HighPinBase + k;
        if (!Selected(pinMaskB_, k))
            continue;
        const std::int32_t sentence = PinValue(first, pin);
        if (!InRange(sentence, 0, NoSentence - 1))
            AddError(FormatText(RuleText::kMaskRangeHighFirst, pin));
        else if (sentence >= SentenceCount())
            AddError(FormatText(RuleText::kMaskRangeHighUndefined, sentence, pin));
        else
            ClaimSentence(sentence, pin);
    }
    return true;
}
