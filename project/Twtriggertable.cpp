/*
 * Runs the sentence phase of a build over the trigger table and serves the project's reports on
 * sentences. CheckForBuild resets the custom step profile's used marks, then runs the count,
 * empty-sentence and any-step checks on the last trigger and the syntax check of every trigger.
 * Only when the sum is zero does it pad a "buttons" program's first trigger. Every check error
 * goes through Report, which keeps it as LastMessage, shows it in the error colour and counts it
 * as one. The dynamic flag reader set from outside can relax the checks.
 */
#include "project/Twtriggertable.h"

#include "core/Chipfamily.h"
#include "core/Htmlfile.h"
#include "core/Logfile.h"
#include "core/Msgbook.h"
#include "core/Treestream.h"
#include "project/Cststepprofile.h"
#include "project/detail/Sentencetexts.h"
#include "project/Projecttw.h"
#include "project/Twgroup.h"
#include "project/Twtrigger.h"

#include <cstdio>

namespace {
constexpr const char* kTableNode = "TG_TABLE";
constexpr const char* kButtonsProgram = "buttons";
// The sentence count that PadSentences fills a "buttons" program up to.
constexpr int ButtonSentences = 7;
// Written only between two sentences, never before the first one.
constexpr const char* kSentenceSeparatorRow = "<tr class=\"ss\"><td></td><td></td><td></td></tr>";
} // namespace

TTwTriggerTable::TTwTriggerTable(TProjectTW& project) : project_(project)
{
    SetName("TgTable");
}

TVellComponent* TTwTriggerTable::NewItem()
{
    return new TTwTrigger;
}

TTwTrigger* TTwTriggerTable::GetTrigger(int index) const
{
    return index < 0 || index >= Count() ? nullptr : static_cast<TTwTrigger*>(Item(index));
}

TTwTrigger* TTwTriggerTable::GetLastTrigger() const
{
    return GetTrigger(Count() - 1);
}

void TTwTriggerTable::Reset()
{
    // Clearing first means every old trigger goes and a single new, empty one stays, whatever the
    // count was.
    SetCount(0);
    SetCount(1);
}

bool TTwTriggerTable::DynamicFlag(std::string_view name) const
{
    // With no reader set, every flag reads as false.
    return dynamicFlag_ && dynamicFlag_(name);
}

int TTwTriggerTable::Report(std::string message)
{
    // The message is kept before it is shown so that LastMessage holds the most recent error; the
    // returned 1 lets callers add the call to their error counts.
    lastMessage_ = std::move(message);
    ReportMessage(MsgCallback, lastMessage_, MsgColourError);
    return 1;
}

int TTwTriggerTable::CheckForBuild()
{
    // The used marks are cleared before any step is checked, so that they come from this build
    // alone.
    project_.CstStepProfile().ResetUsed();
    const int countErrors = Check_GroupCount();
    int errors = countErrors + CheckEmptySentences();
    // "no sentence found !" already says that there is no step; it is not said twice.
    const bool noSentenceReported = countErrors != 0 && GetLastTrigger() != nullptr && GetLastTrigger()->Count() == 0;
    if (!noSentenceReported && !DynamicFlag("allow_no_step"))
        errors += CheckAnyStep();
    // The syntax check covers every trigger, not only the last one.
    for (int i = 0; i < Count(); ++i)
        errors += GetTrigger(i)->CheckSyntax(MsgCallback);
    // Padding happens only on an error-free build, so a failed build leaves the sentences as they
    // were.
    if (errors == 0)
        PadSentences();
    return errors;
}

int TTwTriggerTable::Check_GroupCount()
{
    // n2 chooses the limit of 256 sentences; any other family gets 65534.
    const bool n2 = ChipFamilyOf(project_.ChipId(), SentenceText::kGroupCountNotReady) == TChipFamily::N2;
    if (Count() == 0)
        return Report(SentenceText::kNoTrigger);
    const bool allowNoGroup = DynamicFlag("allow_no_group");
    const TTwTrigger* last = GetLastTrigger();
    // With "allow_no_group" set, an empty last trigger goes on to the limit check, which 0
    // sentences pass.
    if (!allowNoGroup && last->Count() == 0)
        return Report(SysMsgBook.Get(SentenceText::kNoGroupKey, SentenceText::kNoGroup));
    // Example: on an N2 chip, 256 sentences pass and 257 report too many.
    if (last->Count() <= (n2 ? MaxSentencesN2 : MaxSentencesN6))
        return 0;
    return Report(SysMsgBook.Get(SentenceText::kTooManyKey, n2 ? SentenceText::kTooManyN2 : SentenceText::kTooManyN6));
}

int TTwTriggerTable::CheckEmptySentences()
{
    const TTwTrigger* last = GetLastTrigger();
    if (last == nullptr)
        return 0;
    int errors = 0;
    for (int i = 0; i < last->Count(); ++i) {
        if (last->GetGroup(i)->Count() != 0)
            continue;
        // The text is cut to 47 characters if longer; the sentence number i is zero-based.
        char text[48];
        std::snprintf(text, sizeof text, SentenceText::kEmptySentence, i);
        errors += Report(text);
    }
    return errors;
}

int TTwTriggerTable::CheckAnyStep()
{
    const TTwTrigger* last = GetLastTrigger();
    if (last == nullptr)
        return 0;
    for (int i = 0; i < last->Count(); ++i) {
        if (last->GetGroup(i)->Count() != 0)
            return 0;
    }
    // Reached only when every sentence of the last trigger is empty, and also when it has no
    // sentence at all.
    return Report(SysMsgBook.Get(SentenceText::kNoStepKey, SentenceText::kNoStep));
}

void TTwTriggerTable::PadSentences()
{
    TTwTrigger* first = GetTrigger(0);
    // Nothing is padded without a first trigger or when the solution is anything but "buttons".
    if (first == nullptr || project_.Solution() != kButtonsProgram)
        return;
    // Example: a first trigger with 4 sentences gets 3 empty ones, for 7 in all; one with 7 or
    // more is left alone.
    while (first->Count() < ButtonSentences)
        first->AddGroup()->SetTextLines({});
}

std::int32_t TTwTriggerTable::AssignAddresses(std::int32_t base, TLogFile&)
{
    TTwTrigger* first = GetTrigger(0);
    // 0 without a first trigger; otherwise the end address after the last sentence.
    return first == nullptr ? 0 : first->AssignAddresses(base);
}

void TTwTriggerTable::GetSentenceList(TLogFile& log) const
{
    const TTwTrigger* first = GetTrigger(0);
    for (int i = 0; first != nullptr && i < first->Count(); ++i) {
        // Each heading stands at indent 0 and the sentence's lines below it at indent 3.
        log.SetIndent(0);
        log.Printf("Sentence(%d):", i);
        log.SetIndent(3);
        first->GetGroup(i)->AddTextLines(log);
    }
}

void TTwTriggerTable::SaveHtml(THtmlFile& html) const
{
    html.BeginTable("grp_tab");
    html.Add_TableCaption("grp_title", "Sentence Table", 3);
    html.Add_TableRow("grp_h", "  .|.| Sentence # .|.| Step Index # .|.| Step Command ");
    const TTwTrigger* first = GetTrigger(0);
    for (int i = 0; first != nullptr && i < first->Count(); ++i) {
        if (i > 0)
            html.Add(kSentenceSeparatorRow);
        first->GetGroup(i)->AddHtmlRows(html);
    }
    html.EndTable(1);
}

void TTwTriggerTable::ReparseSteps()
{
    const TTwTrigger* first = GetTrigger(0);
    for (int i = 0; first != nullptr && i < first->Count(); ++i)
        first->GetGroup(i)->ReparseSteps();
}

int TTwTriggerTable::ReplaceVoice(const std::string& oldName, const std::string& newName)
{
    const TTwTrigger* first = GetTrigger(0);
    int replaced = 0;
    // The sum of what each sentence of the first trigger reports as replaced.
    for (int i = 0; first != nullptr && i < first->Count(); ++i)
        replaced += first->GetGroup(i)->ReplaceVoice(oldName, newName);
    return replaced;
}

bool TTwTriggerTable::SaveToTree(TTreeStream& bodyNode) const
{
    // The table node is created on the first save and reused after that.
    TTreeStream& node = bodyNode.FindOrCreate(kTableNode);
    for (int i = 0; i < Count(); ++i)
        GetTrigger(i)->SaveToTree(node, i);
    return true;
}

bool TTwTriggerTable::LoadFromTree(const TTreeStream& bodyNode)
{
    const TTreeStream* node = bodyNode.FindChild(kTableNode);
    if (node == nullptr) {
        // The failure is kept as LastMessage but not reported through the callback.
        lastMessage_ = SentenceText::kNoTableNode;
        return false;
    }
    // One trigger per child of "TG_TABLE"; each trigger then finds its own "TG<n>" child.
    SetCount(node->ChildCount());
    for (int i = 0; i < Count(); ++i)
        GetTrigger(i)->LoadFromTree(*node, i);
    return true;
}
