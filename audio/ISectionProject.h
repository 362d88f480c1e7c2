#pragma once

#include "audio/ISectionStep.h"
#include "audio/TSoundRef.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the sound file table needs of its project beyond the chip: the chosen program's flags,
// option values and decoders, and the sentences and option values that use sounds. The project
// implements it; tests fake it.
class ISectionProject {
public:
    virtual ~ISectionProject() = default;

    virtual bool EvalDynamicFlag(std::string_view name) const = 0;
    // Whether the chosen program offers the decoder ("SBC" or "MP3").
    virtual bool IsDecoderAvailable(std::string_view decoder) const = 0;
    virtual std::string GetBodyAlias() const = 0;
    virtual std::string GetAppName() const = 0;
    // The integer option value of the chosen program at the path; none when absent.
    virtual std::optional<std::int32_t> GetAppInt(std::string_view path) const = 0;
    virtual void GuiSync_DsChanged(std::string_view what) = 0;
    // The play steps of the last trigger's sentences in order; none when there is no trigger.
    virtual std::optional<std::vector<ISectionStep*>> LastTriggerPlaySteps() = 0;
    virtual std::vector<TSoundRef> CollectVoiceRefs() = 0;
};
