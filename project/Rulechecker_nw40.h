#pragma once

#include "project/Rulechecker.h"

// The rule checker of the chip 6201. It has no H01 rule set: those slots raise tw::Error.
class TRuleChecker_nw40 : public TRuleChecker {
protected:
    int Check_LoopInXXI_H01() override;
    int Check_LoopInXXI_T01() override;
    int Check_SentenceRange_H01() override;
    int Check_SentenceRange_T01() override;
    int Check_StepTypeOfOptionPin() override;
};

// The one checker of the sub-family.
extern TRuleChecker_nw40 RuleChecker_nw40;
