#include "project/Rulechecker_n6c.h"

#include "core/FormatText.h"
#include "project/detail/Rulecheckertexts.h"

TRuleChecker_n6c RuleChecker_n6c;

namespace {

// The H01 pins: 0 to 5 and 12 to 15; the first four have a last sentence of their own.
constexpr std::uint32_t H01Pins = 0xF03F;
constexpr int LastOwnPins = 4;
// Modes 0 to 5 are valid in the H01 loop check; 1 and 3 are irretrigger keys.
constexpr std::int32_t MaxH01Mode = 5;

} // namespace

// A first value outside 0 to 255 is reported and the last value still checked; the range is
// walked unless the last value is invalid, up to the last sentence.
int TRuleChecker_n6c::Check_LoopInXXI_H01()
{
    TTreeStream* first = Node(RuleText::kFirstGroup0);
    TTreeStream* last = Node(RuleText::kLastGroup0);
    TTreeStream* mode = Node(RuleText::kTgMode0);
    if (first == nullptr || last == nullptr || mode == nullptr) {
        AddError(RuleText::kLoopH01Nodes);
        return ErrorCount();
    }
    for (int pin = 0; pin < 16; ++pin) {
        if (!Selected(H01Pins, pin))
            continue;
        const std::int32_t pinMode = PinValue(mode, pin);
        if (!InRange(pinMode, 0, MaxH01Mode)) {
            AddError(FormatText(RuleText::kLoopH01Mode, pin));
            continue;
        }
        if (pinMode != 1 && pinMode != 3)
            continue;
        const std::int32_t from = PinValue(first, pin);
        const bool ownLast = pin < LastOwnPins;
        const std::int32_t to = ownLast ? PinValue(last, pin) : from;
        if (!InRange(from, 0, MaxByteSentence))
            AddError(FormatText(RuleText::kLoopH01First, pin));
        if (ownLast && !InRange(to, 0, MaxByteSentence)) {
            AddError(FormatText(RuleText::kLoopH01Last, pin));
            continue;
        }
        // A negative first value would start the walk before sentence 0, outside the table.
        if (from >= 0)
            ReportLoops(from, to, pin, RuleText::kIrretriggerLoop);
    }
    return ErrorCount();
}

int TRuleChecker_n6c::Check_LoopInXXI_T01()
{
    return CheckLoops_T01();
}

// A pin whose first or last value is invalid is reported and owns no sentence.
int TRuleChecker_n6c::Check_SentenceRange_H01()
{
    ResetOwners();
    TTreeStream* first = Node(RuleText::kFirstGroup0);
    TTreeStream* last = Node(RuleText::kLastGroup0);
    if (first == nullptr || last == nullptr) {
        AddError(RuleText::kRangeH01Nodes);
        return ErrorCount();
    }
    for (int pin = 0; pin < 16; ++pin) {
        if (!Selected(H01Pins, pin))
            continue;
        std::int32_t from = PinValue(first, pin);
        std::int32_t to = pin < LastOwnPins ? PinValue(last, pin) : from;
        if (!InRange(from, 0, MaxByteSentence)) {
            AddError(FormatText(RuleText::kRangeH01First, pin));
            continue;
        }
        if (!InRange(to, 0, MaxByteSentence)) {
            AddError(FormatText(RuleText::kRangeH01Last, pin));
            continue;
        }
        SwapReversed(*first, *last, pin, from, to);
        ClaimRange(from, to, pin, TUndefinedText::Dashed);
    }
    ReportUnused();
    return ErrorCount();
}

int TRuleChecker_n6c::Check_SentenceRange_T01()
{
    return CheckRange_T01({0xFFFF, true, RuleText::kRangeT01OutOfRange});
}

int TRuleChecker_n6c::Check_StepTypeOfOptionPin()
{
    return CheckStepTypes(RuleText::kStepTypeN6c, RuleText::kStepTypeNodes, T01Pins, true);
}
