#pragma once

#include "project/Rulechecker.h"

#include <cstdint>
#include <string>
#include <string_view>

// The rule checker of the chip 6001. Its pins take part by masks that the rule set chooses:
// mask A for pins 0 to 15, mask B for pins 16 to 23, and mask C for the pins of 0 to 15 that
// have a last sentence of their own (for the others the last sentence is the first).
class TRuleChecker_n6v : public TRuleChecker {
public:
    // "h01" or "t01", letter case ignored; any other name leaves the masks as they are.
    void SetRuleSet(std::string_view name);
    const std::string& RuleSet() const { return ruleSet_; }

protected:
    int Check_LoopInXXI_H01() override;
    int Check_LoopInXXI_T01() override;
    int Check_SentenceRange_H01() override;
    // Runs the T01 loop check.
    int Check_SentenceRange_T01() override;
    int Check_StepTypeOfOptionPin() override;

private:
    int CheckLoopByMasks();
    void CheckHighPinLoops(bool t01);
    int CheckRangeByMasks();
    bool ClaimHighPins();

    std::uint32_t pinMaskA_ = 0;
    std::uint32_t pinMaskB_ = 0;
    std::uint32_t pinMaskC_ = 0;
    std::string ruleSet_;
};

// The one checker of the sub-family.
extern TRuleChecker_n6v RuleChecker_n6v;
