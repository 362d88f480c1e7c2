/*
 * Minimal fakes for building a sound file table in tests. The sound context holds its chip and
 * folders as plain fields. The project has no program, offers every decoder and has neither
 * trigger steps nor voice references. The queue runs nothing and only marks a queued section
 * pending.
 */
#pragma once

#include "audio/IEncodeQueue.h"
#include "audio/ISectionProject.h"
#include "audio/ISoundContext.h"
#include "audio/TwSection.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace twtest {

class TFakeSoundContext : public ISoundContext {
public:
    TChipID GetChipId() const override { return chip; }
    std::string GetMetaFolder() const override { return meta; }
    std::string GetProgramFolder() const override { return programs; }

    // The chip defaults to 6101; meta and programs start empty and each test sets them.
    TChipID chip = 6101;
    std::string meta;
    std::string programs;
};

// A project without program, sentences or option values.
class TNoProject : public ISectionProject {
public:
    bool EvalDynamicFlag(std::string_view) const override { return false; }
    bool IsDecoderAvailable(std::string_view) const override { return true; }
    std::string GetBodyAlias() const override { return {}; }
    std::string GetAppName() const override { return {}; }
    std::optional<std::int32_t> GetAppInt(std::string_view) const override { return std::nullopt; }
    void GuiSync_DsChanged(std::string_view) override {}
    std::optional<std::vector<ISectionStep*>> LastTriggerPlaySteps() override { return std::nullopt; }
    std::vector<TSoundRef> CollectVoiceRefs() override { return {}; }
};

// Takes jobs without running them; queued sections are pending.
class TIdleQueue : public IEncodeQueue {
public:
    void Enqueue(TEncJobKind, TTwSection* section) override { section->State = sectionstate::Pending; }
};

} // namespace twtest
