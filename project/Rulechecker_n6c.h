#pragma once

#include "project/Rulechecker.h"

// The rule checker of the chips 6101 to 6103.
class TRuleChecker_n6c : public TRuleChecker {
protected:
    int Check_LoopInXXI_H01() override;
    int Check_LoopInXXI_T01() override;
    int Check_SentenceRange_H01() override;
    int Check_SentenceRange_T01() override;
    int Check_StepTypeOfOptionPin() override;
};

// The one checker of the sub-family.
extern TRuleChecker_n6c RuleChecker_n6c;
