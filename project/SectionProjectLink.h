#pragma once

#include "audio/ISectionProject.h"
#include "audio/ISoundContext.h"

#include <memory>
#include <vector>

class TProjectTW;
class TTwStep;

// What the sound file table and its entries ask of the project, answered by the project: its
// chip, work folder, the chosen program's flags, decoders and option values, and the sentences.
class TSectionProjectLink : public ISectionProject, public ISoundContext {
public:
    explicit TSectionProjectLink(TProjectTW& project);
    ~TSectionProjectLink() override;

    // ISectionProject.
    bool EvalDynamicFlag(std::string_view name) const override;
    bool IsDecoderAvailable(std::string_view decoder) const override;
    std::string GetBodyAlias() const override;
    std::string GetAppName() const override;
    std::optional<std::int32_t> GetAppInt(std::string_view path) const override;
    void GuiSync_DsChanged(std::string_view what) override;
    // The steps stay valid until the next call.
    std::optional<std::vector<ISectionStep*>> LastTriggerPlaySteps() override;
    std::vector<TSoundRef> CollectVoiceRefs() override;

    // ISoundContext.
    TChipID GetChipId() const override;
    std::string GetMetaFolder() const override;
    std::string GetProgramFolder() const override;

private:
    class StepLink;

    TProjectTW& project_;
    std::vector<std::unique_ptr<StepLink>> steps_;
};
