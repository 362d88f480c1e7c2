#pragma once

#include "core/ITwSection.h"
#include "core/Msgcallback.h"
#include "core/Vellcomponent.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct TCstStepItem;
class TCstStepProfile;
class TFoldedNameIndex;
class TStream;
class TProjectTW;
class TTreeStream;
class TTwGroup;

// One step of a sentence: the command's tokens as the sentence parser cut them, the command
// type they give, the build check and the code word in the image (four bytes on N6 chips,
// two on N2).
class TTwStep : public TVellComponent {
public:
    using Tokens = std::vector<std::string>;

    static constexpr std::int32_t CmdPlay = 0;
    static constexpr std::int32_t CmdEnd = 1;
    static constexpr std::int32_t CmdMute = 5;
    static constexpr std::int32_t CmdLoopBegin = 6;
    static constexpr std::int32_t CmdLoopEnd = 7;
    static constexpr std::int32_t CmdCustom = 8;
    static constexpr std::int32_t CmdUnknown = 9;

    // Made without owner: adding it to a sentence gives it one.
    TTwStep();
    TVellComponent* NewItem() override { return nullptr; }

    std::int32_t CmdType() const { return cmdType_; }
    std::int32_t ByteCnt() const { return byteCnt_; }
    const std::string& ErrorText() const { return errorText_; }
    const std::string& MuteText() const { return muteText_; }
    const Tokens& CmdTokens() const { return cmdTokens_; }
    // The tokens are kept as given; ParseCmdType reads them.
    void SetCmdTokens(Tokens tokens) { cmdTokens_ = std::move(tokens); }
    const std::string& CstStepKey() const { return cstStepKey_; }
    std::int32_t CstArg() const { return cstArg_; }

    // The command type from the first token, a custom step when the profile knows it; false for an unknown command.
    bool ParseCmdType();
    // Keeps the profile key of the first token, or of all tokens joined; false when neither is defined.
    bool BindCstStep(const Tokens& tokens);
    // Only the end command (1) may be set; it replaces the tokens by "end".
    void SetCmdType(std::int32_t type);

    // "<end> ", "<loop.begin> ", "<loop.end> ", else "<" + the tokens joined + "> ".
    std::string GetText() const;
    // The tokens from the third on, joined, for a play step; empty otherwise.
    std::string GetVoiceName() const;
    void ReplaceVoiceName(const std::string& name);
    // Links the sound file entry named by the voice; none when the table has no such entry.
    ITwSection* LinkSection();
    // The same through the index of the project's sound table, for a pass over many steps.
    ITwSection* LinkSection(const TFoldedNameIndex& names);
    // Links the entry at this index of the project's sound table, found by the caller; -1 for none.
    void LinkSectionIndex(int index) { sectionIndex_ = index; }
    ITwSection* Section() const;
    // Milliseconds of a mute step; -1 for another step or an argument that is no decimal number.
    float GetMuteValue();

    // "Step(%d)" with the index in the sentence, and the sentence's name in front of it.
    std::string GetName() const;
    std::string GetFullName() const;

    // Bytes of the code word on the project's chip.
    std::int32_t GetByteCnt() const;
    // The build check; 0 or 1 error, reported in red and kept in ErrorText.
    int CheckSyntax(const TMsgCallback& callback);
    int Check_Syntax_N6_CstStepId(const TMsgCallback& callback);
    // Step id and argument of a custom step.
    std::array<std::uint16_t, 2> GetCodeDWord_CstStepId() const;
    // Writes the code word at the image's position and adds its size to both counters.
    std::int32_t WriteToROM(TStream& image, std::int32_t& counterA, std::int32_t& counterB);
    // Bytes of the loop body of a loop end: the steps written since the nearest loop begin.
    std::int32_t GetLoopSize() const;

    // The node "Step<index + 1>" below the sentence's node, its tokens the names of "CmdTokens"' children;
    // index is the step's place in its sentence.
    bool LoadFromTree(const TTreeStream& sentenceNode, int index);
    bool SaveToTree(TTreeStream& sentenceNode, int index) const;

    TTwGroup* Group() const;

private:
    TProjectTW* Project() const;
    TCstStepProfile* Profile() const;
    std::string JoinedFrom(size_t first) const;
    int Report(const TMsgCallback& callback, std::string message);
    int CheckMute(const TMsgCallback& callback);
    int CheckCstArgument(const TMsgCallback& callback, const TCstStepItem& item);
    std::uint16_t PlayOpcode() const;
    std::int32_t WriteN6(TStream& image);
    std::int32_t WriteN2(TStream& image);

    std::int32_t cmdType_ = CmdUnknown;
    std::int32_t byteCnt_ = 0;
    std::string errorText_;
    std::string muteText_;
    Tokens cmdTokens_;
    int sectionIndex_ = -1;
    std::string cstStepKey_;
    std::int32_t cstArg_ = 0;
};
