#pragma once

#include "resampler/MediaFramework.h"

#include "platform/RegistryStore.h"

namespace drovelsrc {

// Takes the job from the registry section "SRC", converts, and writes "Result" and "ErrCnt"
// back. Returns the exit code: 1 when start-up or the conversion failed, else 0.
int ResamplerMain(MediaFramework& framework, const platform::RegistryStore& store);

} // namespace drovelsrc
