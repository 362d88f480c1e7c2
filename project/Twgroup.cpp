/*
 * Holds a sentence's steps as its items, rebuilds them from bracketed command text, and checks,
 * sizes, writes, reports and stores them. Text comes in through SetText or SetTextLines. These
 * parse it into steps, each reading its own command type, and then add a closing end step if one
 * is missing. CheckSyntax runs each step's checks before the loop and end structure check, and
 * WriteToROM hands both byte counters to each step in order. Trigger and Project walk up the owner
 * chain and give null for a sentence outside a trigger.
 */
#include "project/Twgroup.h"

#include "core/Chipfamily.h"
#include "core/Htmlfile.h"
#include "core/Logfile.h"
#include "core/TextLines.h"
#include "core/Treestream.h"
#include "platform/TextCase.h"
#include "platform/Utf8.h"
#include "project/detail/Sentencetexts.h"
#include "project/Projecttw.h"
#include "project/Twstep.h"
#include "project/Twtrigger.h"

#include <cstdio>
#include <optional>

namespace {

// CheckSyntax_Loop reports a loop whose counted commands exceed this.
constexpr int MaxLoopCommands = 127;
constexpr std::size_t ReportLineWidth = 80;

// Fills a format with two strings into a 512-byte buffer, and snprintf cuts longer results. The
// second string defaults to empty for formats with one placeholder.
std::string Format(const char* format, const std::string& a, const std::string& b = {})
{
    char text[512];
    std::snprintf(text, sizeof text, format, a.c_str(), b.c_str());
    return text;
}

// Only the default branch of CheckSyntax_Loop asks this, so in effect just unknown steps go
// uncounted, while play, mute and custom steps count.
bool CountsInLoop(std::int32_t type)
{
    return type != TTwStep::CmdEnd && type != TTwStep::CmdLoopBegin && type != TTwStep::CmdLoopEnd &&
           type != TTwStep::CmdUnknown;
}

// A step's command for the HTML table: the text between the first "<" and the first ">",
// escaped so that it can neither break the page nor the table row's cell syntax.
std::string HtmlCommand(const std::string& display)
{
    // With no "<", find gives npos and npos + 1 wraps to 0, so the whole text is kept; a missing
    // ">" likewise keeps the rest.
    const std::string text = display.substr(display.find('<') + 1);
    return THtmlFile::CellText(text.substr(0, text.find('>')));
}

} // namespace

TVellComponent* TTwGroup::NewItem()
{
    // GetStep casts items statically to steps, so this factory, like AddStep, makes only steps.
    return new TTwStep;
}

TTwTrigger* TTwGroup::Trigger() const
{
    return dynamic_cast<TTwTrigger*>(Owner());
}

TProjectTW* TTwGroup::Project() const
{
    const TTwTrigger* trigger = Trigger();
    return trigger == nullptr ? nullptr : trigger->Project();
}

TTwStep* TTwGroup::GetStep(int index) const
{
    // Out-of-range indexes give null rather than reaching Item, including -1 from GetLastStep on
    // an empty sentence.
    return index < 0 || index >= Count() ? nullptr : static_cast<TTwStep*>(Item(index));
}

TTwStep* TTwGroup::GetLastStep() const
{
    return GetStep(Count() - 1);
}

TTwStep* TTwGroup::AddStep()
{
    auto* step = new TTwStep;
    Add(step);
    return step;
}

std::string TTwGroup::GetName() const
{
    char text[32];
    std::snprintf(text, sizeof text, SentenceText::kSentenceName, IndexInOwner());
    return text;
}

std::string TTwGroup::GetStepsText() const
{
    std::string text;
    for (int i = 0; i < Count(); ++i)
        text += GetStep(i)->GetText();
    return text;
}

void TTwGroup::SetText(const std::string& text)
{
    SetTextLines({text});
}

void TTwGroup::SetTextLines(const std::vector<std::string>& lines)
{
    // Parsing clears the steps, so the end step has to be appended after it.
    textLines_ = lines;
    ParseSentenceText();
    AppendEnd();
}

void TTwGroup::AppendEnd()
{
    const TTwStep* last = GetLastStep();
    // An empty sentence also gets the end step, so every text that is set leaves at least one
    // step.
    if (last == nullptr || last->CmdType() != TTwStep::CmdEnd)
        AddStep()->SetCmdType(TTwStep::CmdEnd);
}

void TTwGroup::ParseSentenceText()
{
    // Lines are concatenated with no separator, so a command may span lines, but two words split
    // by a line break become one word.
    Clear();
    std::string text;
    for (const std::string& line : textLines_)
        text += line;

    // For example, "<play : hello world>" gives the tokens "play", ":" and "hello world". Text
    // outside brackets is skipped, and a "<" inside a bracket is ordinary text.
    bool inside = false;
    std::vector<std::string> tokens;
    std::optional<std::size_t> start;
    const auto endToken = [&](std::size_t end) {
        if (start) {
            // A space can start a token and is trimmed here, so only inner spaces stay; empty
            // tokens, as between "::", are dropped.
            const std::string_view token = TrimText(std::string_view(text).substr(*start, end - *start));
            if (!token.empty())
                tokens.emplace_back(token);
        }
        start.reset();
    };
    for (std::size_t j = 0; j < text.size(); ++j) {
        const char c = text[j];
        if (!inside) {
            if (c == '<') {
                inside = true;
                start.reset();
                // A new "<" discards the tokens of an earlier unclosed bracket, and an unclosed
                // bracket at the end makes no step.
                tokens.clear();
            }
            continue;
        }
        if (c == '\t') {
            // Tabs become spaces in the local copy so the trim treats them alike, and a tab never
            // starts a token.
            text[j] = ' ';
        } else if (c == ':') {
            endToken(j);
            tokens.emplace_back(":");
        } else if (c == '>') {
            endToken(j);
            // An empty bracket such as "<>" makes no step.
            if (!tokens.empty()) {
                TTwStep* step = AddStep();
                step->SetCmdTokens(tokens);
                step->ParseCmdType();
            }
            inside = false;
        } else if (!start) {
            start = j;
        }
    }
}

void TTwGroup::ReparseSteps()
{
    for (int i = 0; i < Count(); ++i)
        GetStep(i)->ParseCmdType();
}

bool TTwGroup::HasLoop() const
{
    for (int i = 0; i < Count(); ++i) {
        const std::int32_t type = GetStep(i)->CmdType();
        if (type == TTwStep::CmdLoopBegin || type == TTwStep::CmdLoopEnd)
            return true;
    }
    return false;
}

std::int32_t TTwGroup::GetByteCnt() const
{
    std::int32_t bytes = 0;
    for (int i = 0; i < Count(); ++i)
        bytes += GetStep(i)->GetByteCnt();
    return bytes;
}

int TTwGroup::CheckSyntax(const TMsgCallback& callback)
{
    int errors = 0;
    for (int i = 0; i < Count(); ++i)
        errors += GetStep(i)->CheckSyntax(callback);
    // Step checks run first because, for custom steps, they also count uses and store the argument
    // that writing reads later.
    return errors + CheckSyntax_Loop(callback);
}

int TTwGroup::CheckSyntax_Loop(const TMsgCallback& callback) const
{
    int errors = 0;
    const auto report = [&](const std::string& message) {
        ReportMessage(callback, message, MsgColourError);
        ++errors;
    };
    // open stacks loop begins, and commands counts counted steps since the last loop begin or loop
    // end. For example, "<loop.begin><play:a><loop.end><end>" reaches its loop end with 1 command
    // and a matching begin, the end step follows, and that end is last, so it has no error.
    std::vector<const TTwStep*> open;
    int commands = 0;
    int firstEnd = -1;
    int firstLoopEnd = -1;
    for (int j = 0; j < Count(); ++j) {
        const TTwStep* step = GetStep(j);
        switch (step->CmdType()) {
        case TTwStep::CmdEnd:
            if (firstEnd < 0)
                firstEnd = j;
            break;
        case TTwStep::CmdLoopBegin:
            commands = 0;
            // A begin while another is open is reported as nesting but still pushed, so each begin
            // needs its own loop end.
            if (!open.empty())
                report(step->GetFullName() + SentenceText::kNestedLoop);
            open.push_back(step);
            break;
        case TTwStep::CmdLoopEnd:
            if (commands == 0)
                report(step->GetFullName() + SentenceText::kEmptyLoop);
            else if (commands > MaxLoopCommands && !open.empty())
                report(Format(SentenceText::kLoopTooLong, open.back()->GetFullName(), step->GetFullName()));
            if (!open.empty())
                open.pop_back();
            else
                report(step->GetFullName() + SentenceText::kLoopBeginMissing);
            commands = 0;
            if (firstLoopEnd < 0)
                firstLoopEnd = j;
            break;
        default:
            if (CountsInLoop(step->CmdType()))
                ++commands;
        }
    }
    // Unclosed begins are reported innermost first.
    while (!open.empty()) {
        report(Format(SentenceText::kLoopEndMissing, open.back()->GetFullName()));
        open.pop_back();
    }
    const int last = Count() - 1;
    // Only the first loop end is held to this: the step right after it must be the end step,
    // unless that loop end is the last step.
    if (firstLoopEnd >= 0 && firstLoopEnd < last && GetStep(firstLoopEnd + 1)->CmdType() != TTwStep::CmdEnd)
        report(Format(SentenceText::kBehindLoopEnd, GetStep(firstLoopEnd + 1)->GetFullName()));
    // The first end step must be the last step; anything after it is reported once, naming the
    // step that follows.
    if (firstEnd < 0)
        report(Format(SentenceText::kEndMissing, GetName()));
    else if (firstEnd < last)
        report(Format(SentenceText::kBehindEnd, GetStep(firstEnd + 1)->GetFullName()));
    return errors;
}

std::int32_t TTwGroup::WriteToROM(TStream& image, std::int32_t& counterA, std::int32_t& counterB)
{
    const TProjectTW* project = Project();
    // The returned family is discarded; only the call is made, with the not-ready text.
    ChipFamilyOf(project == nullptr ? 0 : project->ChipId(), SentenceText::kGroupWriteNotReady);
    std::int32_t bytes = 0;
    for (int i = 0; i < Count(); ++i)
        bytes += GetStep(i)->WriteToROM(image, counterA, counterB);
    return bytes;
}

void TTwGroup::AddTextLines(TLogFile& log) const
{
    std::string line;
    for (int i = 0; i < Count(); ++i) {
        const std::string text = GetStep(i)->GetText();
        // A step joins the line while the line's and the step's UTF-8 lengths plus 4 stay below
        // 80; for example, 70 + 6 + 4 = 80 starts a new line.
        if (platform::Utf8Length(line) + platform::Utf8Length(text) + 4 < ReportLineWidth) {
            line += text;
            continue;
        }
        log.AddLine(line);
        line = text;
    }
    // The last line is always logged, even when it is empty.
    log.AddLine(line);
}

void TTwGroup::AddHtmlRows(THtmlFile& html) const
{
    // The last step, normally the closing end step, is left out, except in a one-step sentence,
    // where that step is the only row.
    const int listed = Count() == 1 ? 1 : Count() - 1;
    char first[64];
    // Only the first row carries the sentence cell with the listed row count; later rows have just
    // the number and command cells.
    std::snprintf(first, sizeof first, "grp_c1|r%d|Sentence&nbsp;(%d)#", listed, IndexInOwner());
    for (int k = 0; k < listed; ++k) {
        char row[48];
        std::snprintf(row, sizeof row, "grp_c2|.|%d # grp_c3|.|", k + 1);
        const std::string cells = row + HtmlCommand(GetStep(k)->GetText());
        html.Add_TableRow("", k == 0 ? first + cells : cells);
    }
}

int TTwGroup::ReplaceVoice(const std::string& oldName, const std::string& newName)
{
    int replaced = 0;
    for (int i = 0; i < Count(); ++i) {
        TTwStep* step = GetStep(i);
        // Only play steps are compared, and their voice is the tokens after "play" and ":" joined.
        if (step->CmdType() != TTwStep::CmdPlay || !platform::SameTextIgnoreCase(step->GetVoiceName(), oldName))
            continue;
        step->ReplaceVoiceName(newName);
        ++replaced;
    }
    return replaced;
}

bool TTwGroup::SaveToTree(TTreeStream& triggerNode, int index) const
{
    // The group node may already exist, and steps are added under it as "Step<i + 1>" children.
    TTreeStream& node = triggerNode.FindOrCreate("Group" + std::to_string(index + 1));
    for (int i = 0; i < Count(); ++i)
        GetStep(i)->SaveToTree(node, i);
    return true;
}

bool TTwGroup::LoadFromTree(const TTreeStream& triggerNode, int index)
{
    const TTreeStream* node = triggerNode.FindChild("Group" + std::to_string(index + 1));
    if (node == nullptr)
        return false;
    // The step count follows the node's child count, and a step's false result is ignored. The
    // text lines are left as they were, and no end step is appended.
    SetCount(node->ChildCount());
    for (int i = 0; i < Count(); ++i)
        GetStep(i)->LoadFromTree(*node, i);
    return true;
}
