#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TGridOptionItem;
class TProjectTW;
class TTreeStream;
class TTwGroup;
namespace RuleText {
struct TStepTypeNumbers;
}

// Runs the named rules of a chip program against a project: its trigger-pin option values, the
// sentences of its first trigger, its custom steps and its sound files. Each finding is a line
// in the error list or the warning list. One checker per chip sub-family; the sub-families
// differ in what each of the six rule slots runs.
class TRuleChecker {
public:
    // A sentence value that stands for "no sentence".
    static constexpr std::int32_t NoSentence = 0xFFFF;

    TRuleChecker() = default;
    virtual ~TRuleChecker() = default;
    TRuleChecker(const TRuleChecker&) = delete;
    TRuleChecker& operator=(const TRuleChecker&) = delete;

    // Empties both lists, then runs the rule of exactly that name on the project; the number of
    // errors. An unknown name raises tw::Error.
    int CheckRule(TProjectTW& project, const std::string& name);

    const std::vector<std::string>& Errors() const { return errors_; }
    const std::vector<std::string>& Warnings() const { return warnings_; }

protected:
    // The rule slots; each returns the number of lines in the error list.
    virtual int Check_LoopInXXI_H01() = 0;
    virtual int Check_LoopInXXI_T01() = 0;
    virtual int Check_SentenceRange_H01() = 0;
    virtual int Check_SentenceRange_T01() = 0;
    virtual int Check_StepTypeOfOptionPin() = 0;
    // The same for every sub-family.
    virtual int Check_ControlPinExistence();
    int Check_MaxPlayRate();

    // Trigger modes up to 8 are valid outside the n6c H01 check; sentence values up to 255
    // in the n6c and nw40 checks.
    static constexpr std::int32_t MaxLoopMode = 8;
    static constexpr std::int32_t MaxByteSentence = 255;
    static bool InRange(std::int32_t value, std::int32_t low, std::int32_t high) { return value >= low && value <= high; }
    static bool Selected(std::uint32_t mask, int bit) { return (mask >> bit & 1u) != 0; }
    // Modes 1, 3, 7 and 8: the irretrigger and selector keys, whose sentences hold no loop.
    static bool SearchesLoops(std::int32_t mode) { return mode == 1 || mode == 3 || mode == 7 || mode == 8; }

    // Findings.
    int ErrorCount() const { return static_cast<int>(errors_.size()); }
    void AddError(std::string text) { errors_.push_back(std::move(text)); }
    void AddWarning(std::string text) { warnings_.push_back(std::move(text)); }
    // An error, or a warning when the configuration switch is 1.
    void AddFinding(std::string text, const char* allowSwitch);

    // Option values of the project's chosen program. A pin's value is -1 when absent.
    TTreeStream* Node(std::string_view path);
    static std::string PinName(int pin);
    static std::int32_t PinValue(const TTreeStream* node, int pin);
    // Writes first and last back swapped when last is below first.
    static void SwapReversed(TTreeStream& firstNode, TTreeStream& lastNode, int pin, std::int32_t& first,
                             std::int32_t& last);

    // Sentences of the first trigger.
    int SentenceCount() const;
    TTwGroup& Sentence(int index) const;
    // Each sentence from the smaller to the larger value, while below the count, that holds a
    // loop step adds the message formatted with the sentence and the pin.
    void ReportLoops(std::int32_t first, std::int32_t last, int pin, const char* message);

    // Range checks: owner marks, the walk over a pin's range and the unused-sentence pass.
    enum class TUndefinedText { Dashed, Spanned };
    void ResetOwners();
    void ClaimRange(std::int32_t first, std::int32_t last, int pin, TUndefinedText undefined);
    void ClaimSentence(int index, int pin);
    void ReportUnused();

    // The T01 checks that the n6c and nw40 checkers share, the range check with its variant.
    struct TRangeRules_T01 {
        std::uint32_t Pins;
        // A pin whose first or last value is "no sentence" is not checked.
        bool SkipNoSentence;
        const char* OutOfRange;
    };
    int CheckLoops_T01();
    int CheckRange_T01(const TRangeRules_T01& rules);

    // The step-type check over the input pins 0 to 15 whose bit is set in the mask.
    int CheckStepTypes(const RuleText::TStepTypeNumbers& numbers, const char* nodesMissing, std::uint32_t pins, bool resetOwners);
    // Pins 0 to 6 and 12 to 15: the T01 pins of the step-type check.
    static constexpr std::uint32_t T01Pins = 0xF07F;

private:
    void CheckSelectorPin(const RuleText::TStepTypeNumbers& numbers, const TGridOptionItem& option, int pin);
    void CheckSelectorSentence(const RuleText::TStepTypeNumbers& numbers, const std::string& pinName, int index);

    TProjectTW* project_ = nullptr;
    std::vector<std::string> errors_;
    std::vector<std::string> warnings_;
};
