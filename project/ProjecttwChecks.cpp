/*
 * Runs the project's rule check. An N2-family chip only needs a selected program. Any other family
 * also needs an app id and a program description loaded from the chip for that id. Each rule named
 * in that description is then run by the checker for the chip id. A failure before the rules
 * counts as one error and is kept as the project's last message. Rule findings go to the message
 * callback line by line, and the result is the total error count.
 */
#include "project/Projecttw.h"

#include "appmodel/Xf_app.h"
#include "core/Chipfamily.h"
#include "core/Msgbook.h"
#include "platform/Error.h"
#include "project/Rulechecker_n6c.h"
#include "project/Rulechecker_n6v.h"
#include "project/Rulechecker_nw40.h"
#include "project/detail/Projectchecktexts.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// Keeps the message as the last one and reports it in red; 1 error.
int ReportError(TProjectTW& project, std::string message)
{
    project.LastMessage = std::move(message);
    ReportMessage(project.MsgCallback, project.LastMessage, MsgColourError);
    return 1;
}

// Maps the chip id to the shared checker of its sub-family. An id not listed throws the not-ready
// text, so RunRuleCheckers stops before any rule runs.
TRuleChecker& CheckerOf(TChipID chipId)
{
    switch (chipId) {
    case 6001: return RuleChecker_n6v;
    case 6101:
    case 6102:
    case 6103: return RuleChecker_n6c;
    case 6201: return RuleChecker_nw40;
    default: throw tw::Error(ProjectCheckText::kRunNotReady);
    }
}

// A load that failed for a reason its members logged keeps the last error of an older load:
// then the log's first reason, without its indentation, says why.
std::string LoadFailureText(const TXf_App& description)
{
    const std::string& error = description.LastError();
    const std::vector<std::string>& reasons = description.Log().Lines();
    // The error belongs to this load only when some logged reason ends with it. An empty error
    // never counts, so when reasons were logged the text falls back to the log.
    const bool errorOfThisLoad = !error.empty() && std::any_of(reasons.begin(), reasons.end(), [&](const std::string& line) {
        return line.ends_with(error);
    });
    if (errorOfThisLoad || reasons.empty())
        return error;
    const std::string& reason = reasons.front();
    // find_first_not_of gives npos for an all-space line; the min clamps it to the size, so substr
    // returns an empty string instead of throwing. For example, "  no id" gives "no id".
    return reason.substr(std::min(reason.find_first_not_of(' '), reason.size()));
}

} // namespace

int TProjectTW::PerformCheckRules()
{
    if (ChipFamilyOf(chipId_, ProjectCheckText::kPerformNotReady) == TChipFamily::N2)
        return PerformCheckRules_N2();
    return PerformCheckRules_N6();
}

int TProjectTW::PerformCheckRules_N2()
{
    return CheckAppSelected() ? 0 : 1;
}

int TProjectTW::PerformCheckRules_N6()
{
    if (!CheckAppSelected())
        return 1;
    const std::string id = GetAppId();
    if (id.empty())
        return ReportError(*this, ProjectCheckText::kAppIdNotFound);
    // The rules later read this global description, so it must load first. A failed load reports
    // why and counts as one error.
    if (!ChipAppXf.LoadFromChip(id))
        return ReportError(*this, LoadFailureText(ChipAppXf));
    return RunRuleCheckers();
}

bool TProjectTW::CheckAppSelected()
{
    if (!solution_.empty())
        return true;
    // The message book's text under the key is used, with the built-in text as the default.
    ReportError(*this, SysMsgBook.Get(ProjectCheckText::kAppNotReadyKey, ProjectCheckText::kAppNotReady));
    return false;
}

int TProjectTW::RunRuleCheckers()
{
    TRuleChecker& checker = CheckerOf(chipId_);
    std::vector<std::string> names;
    // Rules run in the order the loaded description lists them.
    ChipAppXf.Rules().GetRuleNames(names);
    int errors = 0;
    for (const std::string& name : names) {
        // CheckRule empties the checker's lists at its start, so each rule's findings must be
        // reported here before the next rule runs. Counts add up: rules returning 2 and 0 give 2.
        errors += checker.CheckRule(*this, name);
        for (const std::string& line : checker.Errors())
            ReportMessage(MsgCallback, line, MsgColourError);
        for (const std::string& line : checker.Warnings())
            ReportMessage(MsgCallback, line, ProjectCheckText::WarningColour);
    }
    return errors;
}
