/*
 * Dispatches rules and holds the helpers the sub-family checkers share. CheckRule finds the rule
 * name in a fixed table of member-function slots, binds the project for that call only, and runs
 * the slot. Slots read pin option values from the project's program node, walk the sentences of
 * trigger 0 and append text to the error and warning lists. Range checks share per-sentence
 * OwnerMark state: ResetOwners clears it, ClaimRange and ClaimSentence mark sentences with their
 * pin, and ReportUnused flags unmarked ones, so these must run in that order within one rule.
 */
#include "project/Rulechecker.h"

#include "appmodel/Xf_app.h"
#include "audio/TwSectionTable.h"
#include "core/Cfgprofile.h"
#include "core/Dbg.h"
#include "core/FormatText.h"
#include "core/St.h"
#include "core/Treestream.h"
#include "platform/Error.h"
#include "project/Projecttw.h"
#include "project/Twgroup.h"
#include "project/Twstep.h"
#include "project/Twtrigger.h"
#include "project/detail/Rulecheckertexts.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int RuleTraceCategory = 5;
// Highest sentence value a T01 range may use; a first or last value above it is reported as out of
// range.
constexpr std::int32_t MaxRangeSentence = 254;
// The StepType a custom step definition must have to count as an option step.
constexpr std::int32_t OptionStepType = 1;

// Pairs a rule name with the member function that runs it.
struct TRuleSlot {
    const char* Name;
    int (TRuleChecker::*Run)();
};

// "[E0483] " and the like in front of a step-type message.
std::string Numbered(int number, const std::string& text)
{
    // The number is zero-padded to four digits: 483 gives "[E0483] ".
    return "[E" + IntToStrZeroPad(4, number) + "] " + text;
}

} // namespace

int TRuleChecker::CheckRule(TProjectTW& project, const std::string& name)
{
    // Names must match exactly. Pointers to virtual members still dispatch to the sub-family's
    // override, so one table serves every checker.
    static constexpr TRuleSlot Slots[] = {
        {"max_play_rate", &TRuleChecker::Check_MaxPlayRate},
        {"h01.loop_cannot_in_irretrigger", &TRuleChecker::Check_LoopInXXI_H01},
        {"h01.tg_sentence_range", &TRuleChecker::Check_SentenceRange_H01},
        {"t01.loop_cannot_in_irretrigger", &TRuleChecker::Check_LoopInXXI_T01},
        {"t01.tg_sentence_range", &TRuleChecker::Check_SentenceRange_T01},
        {"t01.step_type_of_option_pin", &TRuleChecker::Check_StepTypeOfOptionPin},
        {"p01.control_pin_existence", &TRuleChecker::Check_ControlPinExistence},
    };
    // Both lists are cleared before the lookup, so even an unknown name leaves them empty.
    errors_.clear();
    warnings_.clear();
    TraceCategory(RuleTraceCategory, RuleText::kTraceRule + name);
    const auto slot = std::find_if(std::begin(Slots), std::end(Slots), [&](const TRuleSlot& entry) { return name == entry.Name; });
    if (slot == std::end(Slots))
        throw tw::Error(RuleText::kCheckerHead + name + RuleText::kCheckerTail);
    // The project is bound for this rule only: the checkers outlive every project.
    project_ = &project;
    // The guard resets project_ on every exit, including a throw from the slot, so no stale
    // pointer outlives the call.
    struct Unbind {
        TProjectTW*& bound;
        ~Unbind() { bound = nullptr; }
    } unbind{project_};
    return (this->*slot->Run)();
}

int TRuleChecker::Check_MaxPlayRate()
{
    // A missing key yields UncheckedPlayRate. A limit at or above it, or a project without a
    // section table, skips the rule, and the count returned is then 0.
    const std::int32_t limit = ChipAppXf.Config().GetInt(RuleText::kMaxPlayRate, RuleText::UncheckedPlayRate);
    const TTwSectionTable* sections = project_->SectionTable();
    if (limit >= RuleText::UncheckedPlayRate || sections == nullptr)
        return ErrorCount();
    std::vector<std::string> lines;
    sections->CheckPlayRateLimit(limit, lines);
    for (std::string& line : lines)
        AddError(std::move(line));
    return ErrorCount();
}

int TRuleChecker::Check_ControlPinExistence()
{
    TTreeStream& options = project_->GetAppXmlNode();
    // An absent key reads -1, so only an explicit 0 counts as an unassigned pin.
    const auto linePin = [&](int line) { return options.GetInt(FormatText(RuleText::kInterfacePin, line), -1); };
    const std::int32_t controlInterface = options.GetInt(RuleText::kInterface, -1);
    // Only the lines of the configured interface are errors when unassigned; an unassigned busy
    // line is only a warning.
    for (const RuleText::TInterfaceLine& line : RuleText::kInterfaceLines) {
        if (line.Interface == controlInterface && linePin(line.Line) == 0)
            AddError(line.Message);
    }
    if (linePin(RuleText::BusyLine) == 0)
        AddWarning(RuleText::kBusyNotAssigned);
    return ErrorCount();
}

void TRuleChecker::AddFinding(std::string text, const char* allowSwitch)
{
    // An absent switch reads 0, so findings are errors by default.
    if (CfgProfile.GetInt(allowSwitch, 0) == 1)
        AddWarning(std::move(text));
    else
        AddError(std::move(text));
}

TTreeStream* TRuleChecker::Node(std::string_view path)
{
    return project_->GetAppXmlNode().Find(path);
}

std::string TRuleChecker::PinName(int pin)
{
    return FormatText(RuleText::kPinName, pin);
}

std::int32_t TRuleChecker::PinValue(const TTreeStream* node, int pin)
{
    // A null node reads like an absent key (-1), so callers need not test optional nodes such as
    // the direction node.
    return node == nullptr ? -1 : node->GetInt(PinName(pin), -1);
}

void TRuleChecker::SwapReversed(TTreeStream& firstNode, TTreeStream& lastNode, int pin, std::int32_t& first,
                                std::int32_t& last)
{
    // Ordered or equal values are left alone. First 9 and last 4 become 4 and 9, both in the
    // locals and in the project's option nodes.
    if (last >= first)
        return;
    std::swap(first, last);
    firstNode.SetInt(PinName(pin), first);
    lastNode.SetInt(PinName(pin), last);
}

int TRuleChecker::SentenceCount() const
{
    // Without trigger 0 there are no sentences. Sentence() does no such check, so callers index
    // only below SentenceCount.
    const TTwTrigger* trigger = project_->TriggerTable().GetTrigger(0);
    return trigger == nullptr ? 0 : trigger->Count();
}

TTwGroup& TRuleChecker::Sentence(int index) const
{
    return *project_->TriggerTable().GetTrigger(0)->GetGroup(index);
}

void TRuleChecker::ReportLoops(std::int32_t first, std::int32_t last, int pin, const char* message)
{
    const int count = SentenceCount();
    // The walk stops at the sentence count, so a range past the table reports only the loops
    // inside it; reversed bounds are walked as ordered.
    for (std::int32_t k = std::min(first, last); k <= std::max(first, last) && k < count; ++k) {
        if (Sentence(k).HasLoop())
            AddError(FormatText(message, k, pin));
    }
}

void TRuleChecker::ResetOwners()
{
    // -1 marks a sentence as unowned; ClaimSentence and ReportUnused test for it.
    for (int k = 0; k < SentenceCount(); ++k)
        Sentence(k).OwnerMark = -1;
}

// Stops at the first sentence past the end; "the last" of a spanned message is the walk's end.
void TRuleChecker::ClaimRange(std::int32_t first, std::int32_t last, int pin, TUndefinedText undefined)
{
    const std::int32_t high = std::max(first, last);
    for (std::int32_t k = std::min(first, last); k <= high; ++k) {
        // Take range 3..7 with 5 sentences: 3 and 4 are claimed, then at 5 the Spanned text
        // reports 5..7 and the walk stops. For range 3..5, k equals high and the single-sentence
        // text is used.
        if (k >= SentenceCount()) {
            if (undefined == TUndefinedText::Dashed)
                AddError(FormatText(RuleText::kRangeH01Undefined, k, pin));
            else if (k == high)
                AddError(FormatText(RuleText::kUndefinedLast, k, pin));
            else
                AddError(FormatText(RuleText::kUndefinedSpan, k, high, pin));
            return;
        }
        ClaimSentence(k, pin);
    }
}

void TRuleChecker::ClaimSentence(int index, int pin)
{
    TTwGroup& sentence = Sentence(index);
    // The first pin to claim a sentence keeps it. A later pin is reported together with that
    // owner, as a warning when the share switch is 1.
    if (sentence.OwnerMark == -1)
        sentence.OwnerMark = pin;
    else
        AddFinding(FormatText(RuleText::kSharedSentence, index, pin, sentence.OwnerMark), RuleText::kAllowShare);
}

void TRuleChecker::ReportUnused()
{
    for (int k = 0; k < SentenceCount(); ++k) {
        // This must run after every pin has claimed its range, so it flags only sentences no pin
        // claimed.
        if (Sentence(k).OwnerMark == -1)
            AddFinding(FormatText(RuleText::kUnusedSentence, k), RuleText::kAllowUnused);
    }
}

int TRuleChecker::CheckLoops_T01()
{
    TTreeStream* first = Node(RuleText::kFirstGroup0);
    TTreeStream* last = Node(RuleText::kLastGroup0);
    TTreeStream* mode = Node(RuleText::kTgMode0);
    TTreeStream* direction = Node(RuleText::kDirection);
    if (first == nullptr || last == nullptr || mode == nullptr || direction == nullptr) {
        AddError(RuleText::kLoopT01Nodes);
        return ErrorCount();
    }
    for (int pin = 0; pin < 16; ++pin) {
        // A pin with no direction value (-1) is still checked; only an explicit 0 skips it.
        if (!Selected(T01Pins, pin) || PinValue(direction, pin) == 0)
            continue;
        const std::int32_t pinMode = PinValue(mode, pin);
        // An out-of-range mode is reported, and only the modes SearchesLoops accepts are walked.
        if (!InRange(pinMode, 0, MaxLoopMode)) {
            AddError(FormatText(RuleText::kLoopT01Mode, pin));
            continue;
        }
        if (!SearchesLoops(pinMode))
            continue;
        const std::int32_t from = PinValue(first, pin);
        const std::int32_t to = PinValue(last, pin);
        // At most one bad value is reported per pin; the first value is checked before the last.
        if (!InRange(from, 0, MaxByteSentence))
            AddError(FormatText(RuleText::kLoopT01First, pin));
        else if (!InRange(to, 0, MaxByteSentence))
            AddError(FormatText(RuleText::kLoopT01Last, pin));
        else
            ReportLoops(from, to, pin, RuleText::kIrretriggerLoop);
    }
    return ErrorCount();
}

int TRuleChecker::CheckRange_T01(const TRangeRules_T01& rules)
{
    ResetOwners();
    TTreeStream* first = Node(RuleText::kFirstGroup0);
    TTreeStream* last = Node(RuleText::kLastGroup0);
    if (first == nullptr || last == nullptr) {
        AddError(RuleText::kRangeT01Nodes);
        return ErrorCount();
    }
    const TTreeStream* direction = Node(RuleText::kDirection);
    for (int pin = 0; pin < 16; ++pin) {
        if (!Selected(rules.Pins, pin))
            continue;
        std::int32_t from = PinValue(first, pin);
        std::int32_t to = PinValue(last, pin);
        // A missing value reads -1, not NoSentence, so it is not skipped and is reported as
        // negative below.
        const bool anyEmpty = from == NoSentence || to == NoSentence;
        if (rules.SkipNoSentence && anyEmpty)
            continue;
        if (from < 0 || to < 0) {
            AddError(FormatText(RuleText::kRangeT01Negative, pin));
            continue;
        }
        // A pin whose direction is 0 must have "no sentence" in both values.
        if (PinValue(direction, pin) == 0) {
            if (from != NoSentence || to != NoSentence)
                AddError(FormatText(RuleText::kRangeT01Pin, pin));
            continue;
        }
        // With SkipNoSentence false, a NoSentence value (65535) reaches this check and is reported
        // as out of range.
        if (from > MaxRangeSentence || to > MaxRangeSentence) {
            AddError(FormatText(rules.OutOfRange, pin));
            continue;
        }
        // Swapping first leaves the project with an ordered range before the claims.
        SwapReversed(*first, *last, pin, from, to);
        ClaimRange(from, to, pin, TUndefinedText::Spanned);
    }
    ReportUnused();
    return ErrorCount();
}

int TRuleChecker::CheckStepTypes(const RuleText::TStepTypeNumbers& numbers, const char* nodesMissing, std::uint32_t pins,
                                 bool resetOwners)
{
    if (Node(RuleText::kFirstGroup0) == nullptr || Node(RuleText::kLastGroup0) == nullptr) {
        AddError(nodesMissing);
        return ErrorCount();
    }
    // This check claims no sentence itself; it only clears the owner marks when asked.
    if (resetOwners)
        ResetOwners();
    TXf_Grid* grid = ChipAppXf.Grids().FindGrid(RuleText::kIoGrid);
    if (grid == nullptr) {
        AddError(Numbered(numbers.GridNotFound, RuleText::kGridNotFound));
        return ErrorCount();
    }
    const TGridOptionItem* option = grid->FindOption(RuleText::kTgModeOption);
    if (option == nullptr) {
        AddError(Numbered(numbers.OptionNotFound, RuleText::kOptionNotFound));
        return ErrorCount();
    }
    const TTreeStream* direction = Node(RuleText::kDirection);
    for (int pin = 0; pin < 16; ++pin) {
        // Only a direction of exactly 1 is checked, so an absent direction (-1) skips the pin.
        if (Selected(pins, pin) && PinValue(direction, pin) == 1)
            CheckSelectorPin(numbers, *option, pin);
    }
    return ErrorCount();
}

void TRuleChecker::CheckSelectorPin(const RuleText::TStepTypeNumbers& numbers, const TGridOptionItem& option, int pin)
{
    const std::string name = PinName(pin);
    const TBitItem* column = option.FindColumnByName(name);
    if (column == nullptr) {
        AddError(Numbered(numbers.ColumnNotFound, RuleText::kColumnNotFound + name));
        return;
    }
    // The column's BindName names the list that holds the mode values.
    const T2DimListObject* list = option.FindList(column->BindName);
    if (list == nullptr) {
        AddError(Numbered(numbers.ListNotFound, RuleText::kListNotFound + column->BindName));
        return;
    }
    const std::int32_t mode = PinValue(Node(RuleText::kTgMode0), pin);
    const T2DimListItem* item = list->FindItemByValue(mode);
    if (item == nullptr) {
        AddError(Numbered(numbers.ItemNotFound, RuleText::kItemNotFound + std::to_string(mode)));
        return;
    }
    // Only pins whose mode item is the selector go on to the sentence check.
    if (item->Text != RuleText::kSelectorItem)
        return;
    const std::int32_t from = PinValue(Node(RuleText::kFirstGroup0), pin);
    const std::int32_t to = PinValue(Node(RuleText::kLastGroup0), pin);
    // A negative value, or one at or above NoSentence, skips the pin without a finding.
    if (!InRange(from, 0, NoSentence - 1) || !InRange(to, 0, NoSentence - 1))
        return;
    for (std::int32_t k = std::min(from, to); k <= std::max(from, to) && k < SentenceCount(); ++k)
        CheckSelectorSentence(numbers, name, k);
}

// Every step but the closing one must be a custom step of the type "option".
void TRuleChecker::CheckSelectorSentence(const RuleText::TStepTypeNumbers& numbers, const std::string& pinName, int index)
{
    const TTwGroup& sentence = Sentence(index);
    // The s + 1 bound leaves out the last step, so a sentence with 0 or 1 steps checks nothing.
    for (int s = 0; s + 1 < sentence.Count(); ++s) {
        const TTwStep& step = *sentence.GetStep(s);
        const std::string notOption = FormatText(RuleText::kNotOptionStep, pinName.c_str(), index, s);
        if (step.CmdType() != TTwStep::CmdCustom) {
            AddError(Numbered(numbers.NotCustomStep, notOption));
            continue;
        }
        const TCstStepItem* definition = project_->CstStepProfile().FindStep(step.CstStepKey());
        // A step key the custom step profile does not know is reported with the step's text.
        if (definition == nullptr)
            AddError(Numbered(numbers.UnknownStep, RuleText::kUnknownStep + step.GetText()));
        else if (definition->StepType != OptionStepType)
            AddError(Numbered(numbers.NotOptionStep, notOption));
    }
}
