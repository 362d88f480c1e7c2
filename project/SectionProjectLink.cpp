/*
 * Answers the sound file table's questions by forwarding each one to the TProjectTW it was built
 * with. Nothing is cached except the step wrappers of LastTriggerPlaySteps, which it owns in
 * steps_ so that the raw pointers it hands out stay alive.
 */
#include "project/SectionProjectLink.h"

#include "appmodel/Xf_app.h"
#include "platform/ProgramFolder.h"
#include "project/Projecttw.h"
#include "project/Twgroup.h"
#include "project/Twstep.h"
#include "project/Twtrigger.h"

// A play step as the table marks it: the step keeps the index of the entry its voice names.
class TSectionProjectLink::StepLink : public ISectionStep {
public:
    explicit StepLink(TTwStep& step) : step_(step) {}
    std::string GetVoiceName() const override { return step_.GetVoiceName(); }
    // The section pointer is ignored; only the index reaches the step.
    void SetSection(TTwSection* /*section*/, int index) override { step_.LinkSectionIndex(index); }

private:
    TTwStep& step_;
};

TSectionProjectLink::TSectionProjectLink(TProjectTW& project) : project_(project) {}

TSectionProjectLink::~TSectionProjectLink() = default;

bool TSectionProjectLink::EvalDynamicFlag(std::string_view name) const
{
    return project_.EvalDynamicFlag(name);
}

bool TSectionProjectLink::IsDecoderAvailable(std::string_view decoder) const
{
    return project_.IsDecoderAvailable(decoder);
}

std::string TSectionProjectLink::GetBodyAlias() const
{
    return project_.GetBodyAlias();
}

std::string TSectionProjectLink::GetAppName() const
{
    return project_.Solution();
}

std::optional<std::int32_t> TSectionProjectLink::GetAppInt(std::string_view path) const
{
    const TTreeStream& values = project_.GetAppXmlNode();
    const TTreeStream* node = values.Find(path);
    // A node that is absent, or has neither text nor an integer value, counts as unset; otherwise
    // the value is read through the path with 0 as the fallback.
    if (node == nullptr || (!node->HasText() && node->IntValue() == TTreeStream::NoValue))
        return std::nullopt;
    return values.GetInt(path, 0);
}

void TSectionProjectLink::GuiSync_DsChanged(std::string_view what)
{
    project_.GuiSync_DsChanged(what);
}

std::optional<std::vector<ISectionStep*>> TSectionProjectLink::LastTriggerPlaySteps()
{
    const TTwTrigger* trigger = project_.TriggerTable().GetLastTrigger();
    if (trigger == nullptr)
        return std::nullopt;
    // Clearing first frees the wrappers of the previous call, which is why that call's pointers
    // end here.
    steps_.clear();
    std::vector<ISectionStep*> steps;
    for (int g = 0; g < trigger->Count(); ++g) {
        TTwGroup& group = *trigger->GetGroup(g);
        for (int s = 0; s < group.Count(); ++s) {
            TTwStep& step = *group.GetStep(s);
            // Only play steps are passed on; a trigger without any gives an empty vector, not
            // nullopt.
            if (step.CmdType() != TTwStep::CmdPlay)
                continue;
            steps_.push_back(std::make_unique<StepLink>(step));
            steps.push_back(steps_.back().get());
        }
    }
    return steps;
}

std::vector<TSoundRef> TSectionProjectLink::CollectVoiceRefs()
{
    TXf_CateTab& categories = ChipAppXf.Categories();
    // Refreshes the category table's references from the app node before they are copied out.
    categories.CollectVoiceRefs(project_.GetAppXmlNode());
    std::vector<TSoundRef> refs;
    for (const TVoiceOptionRef& ref : categories.VoiceRefs())
        refs.push_back({ref.label, ref.fileName, ref.found});
    return refs;
}

TChipID TSectionProjectLink::GetChipId() const
{
    return project_.ChipId();
}

std::string TSectionProjectLink::GetMetaFolder() const
{
    return project_.MetaFolder();
}

std::string TSectionProjectLink::GetProgramFolder() const
{
    // Adds the trailing slash so that callers can append a file name directly.
    return platform::ProgramFolder().string() + "/";
}
