#pragma once

#include "core/Msgcallback.h"
#include "core/Vellcomponent.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class THtmlFile;
class TLogFile;
class TProjectTW;
class TTreeStream;
class TTwTrigger;

// The project's triggers (one in every project this program makes) and the sentence phase of a
// build. Counts, checks and the image take the last trigger; addresses, reports, re-parsing,
// voice replacement and the padding of button sentences take the first. With one trigger they
// are the same; a file holding several keeps that split.
class TTwTriggerTable : public TVellComponent {
public:
    // The value of a dynamic flag of the chip program; a flag the program lacks is false.
    using DynamicFlagReader = std::function<bool(std::string_view name)>;

    static constexpr int MaxSentencesN2 = 256;
    static constexpr int MaxSentencesN6 = 65534;

    explicit TTwTriggerTable(TProjectTW& project);
    TVellComponent* NewItem() override;

    TProjectTW& Project() const { return project_; }
    TTwTrigger* GetTrigger(int index) const;
    TTwTrigger* GetLastTrigger() const;
    // One empty trigger.
    void Reset();

    // The sentence phase of a build: its error count. With no error, pads button sentences.
    int CheckForBuild();
    int Check_GroupCount();
    int CheckEmptySentences();
    int CheckAnyStep();
    // A "buttons" program gets empty sentences up to 7.
    void PadSentences();

    // The first trigger's sentences get their addresses from base on; the end address (0 without trigger).
    std::int32_t AssignAddresses(std::int32_t base, TLogFile& layoutLog);
    // The sentence section of the text report and the HTML sentence table.
    void GetSentenceList(TLogFile& log) const;
    void SaveHtml(THtmlFile& html) const;
    void ReparseSteps();
    int ReplaceVoice(const std::string& oldName, const std::string& newName);

    // The node "TG_TABLE" below the project file's body node.
    bool LoadFromTree(const TTreeStream& bodyNode);
    bool SaveToTree(TTreeStream& bodyNode) const;

    void SetDynamicFlagReader(DynamicFlagReader reader) { dynamicFlag_ = std::move(reader); }
    const std::string& LastMessage() const { return lastMessage_; }

    TMsgCallback MsgCallback;

private:
    bool DynamicFlag(std::string_view name) const;
    // Keeps the message as the last one and reports it in red; 1 error.
    int Report(std::string message);

    TProjectTW& project_;
    std::string lastMessage_;
    DynamicFlagReader dynamicFlag_;
};
