#pragma once

#include "core/Msgcallback.h"
#include "core/Vellcomponent.h"

#include <cstdint>
#include <string>
#include <vector>

class THtmlFile;
class TStream;
class TLogFile;
class TProjectTW;
class TTreeStream;
class TTwStep;
class TTwTrigger;

// A sentence: the steps the chip plays when it is triggered. The user writes it as text of
// commands in angle brackets; parsing rebuilds the steps and always ends them with an end step.
class TTwGroup : public TVellComponent {
public:
    // Made without owner: adding it to a trigger gives it one.
    TTwGroup() = default;
    TVellComponent* NewItem() override;

    TTwStep* GetStep(int index) const;
    TTwStep* GetLastStep() const;
    TTwStep* AddStep();

    // "Sentence(%d)" with the index in the trigger.
    std::string GetName() const;
    // The steps' display texts joined.
    std::string GetStepsText() const;

    const std::vector<std::string>& TextLines() const { return textLines_; }
    void SetText(const std::string& text);
    void SetTextLines(const std::vector<std::string>& lines);
    // Adds an end step unless the last step is one.
    void AppendEnd();
    // Rebuilds the steps from the text lines, joined without separator.
    void ParseSentenceText();
    // Every step reads its command type again (the custom-step profile may have changed).
    void ReparseSteps();

    bool HasLoop() const;
    std::int32_t GetByteCnt() const;
    // The steps' checks in order, then the loop and end structure; the error count.
    int CheckSyntax(const TMsgCallback& callback);
    int CheckSyntax_Loop(const TMsgCallback& callback) const;
    std::int32_t WriteToROM(TStream& image, std::int32_t& counterA, std::int32_t& counterB);

    // The steps' texts wrapped so that a line's length plus 4 stays below 80 characters.
    void AddTextLines(TLogFile& log) const;
    // The rows of the HTML sentence table; the closing end step is not listed.
    void AddHtmlRows(THtmlFile& html) const;
    // Play steps naming the old voice (letter case ignored) take the new name; how many.
    int ReplaceVoice(const std::string& oldName, const std::string& newName);

    // The node "Group<index + 1>" below the trigger's node, index being the sentence's place in its
    // trigger (given, since finding it is a search of the trigger).
    bool LoadFromTree(const TTreeStream& triggerNode, int index);
    bool SaveToTree(TTreeStream& triggerNode, int index) const;

    std::int32_t Address = 0;
    // Scratch of the rule checkers: the pin whose range first holds the sentence, -1 for none.
    std::int32_t OwnerMark = -1;

    TTwTrigger* Trigger() const;
    // The project of the trigger table that holds the sentence; none for a free sentence.
    TProjectTW* Project() const;

private:
    std::vector<std::string> textLines_;
};
