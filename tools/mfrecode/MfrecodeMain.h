#pragma once

#include "platform/RegistryStore.h"

namespace mfrecode {

// Runs the job of the registry: decodes "SrcPath" to a 16-bit PCM WAVE at "DstPath" and writes
// the outcome to "result". Nothing is written at "DstPath" on failure. The exit code: 0 on success.
int MfrecodeMain(const platform::RegistryStore& store);

} // namespace mfrecode
