/*
 * Routes the 6201 chip's T01 loop, range and step-type checks to the shared base checks with the
 * T01 pins; both H01 checks throw instead.
 */
#include "project/Rulechecker_nw40.h"

#include "platform/Error.h"
#include "project/detail/Rulecheckertexts.h"

#include <string>

TRuleChecker_nw40 RuleChecker_nw40;

namespace {

// Builds the message from the method text, the line number as decimal digits and a fixed tail;
// [[noreturn]] lets the H01 overrides end without a return statement.
[[noreturn]] void NotReady(const char* method, int line)
{
    throw tw::Error(method + std::to_string(line) + RuleText::kNotReadyTail);
}

} // namespace

int TRuleChecker_nw40::Check_LoopInXXI_H01()
{
    NotReady(RuleText::kNw40LoopH01, RuleText::Nw40LoopH01Line);
}

int TRuleChecker_nw40::Check_LoopInXXI_T01()
{
    return CheckLoops_T01();
}

int TRuleChecker_nw40::Check_SentenceRange_H01()
{
    NotReady(RuleText::kNw40RangeH01, RuleText::Nw40RangeH01Line);
}

int TRuleChecker_nw40::Check_SentenceRange_T01()
{
    return CheckRange_T01({T01Pins, false, RuleText::kRangeT01Pin});
}

int TRuleChecker_nw40::Check_StepTypeOfOptionPin()
{
    return CheckStepTypes(RuleText::kStepTypeNw40, RuleText::kStepTypeNodes, T01Pins, true);
}
