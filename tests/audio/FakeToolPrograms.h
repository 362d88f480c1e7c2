#pragma once

#include "platform/ChildProcess.h"
#include "tests/support/TempDir.h"

#include <memory>
#include <string>
#include <vector>

namespace twtest {

// Has the fake outside tool run the real N6SBC, drovelsrc, mfrecode and, where installed, lame
// under their names, for as long as the settings stay in the list. The test target defines the
// programs' paths.
inline void RunRealProgramsThroughFakeTool(std::vector<std::unique_ptr<ScopedEnv>>& envs)
{
    const auto useReal = [&envs](const std::string& name, const std::string& path) {
        envs.push_back(std::make_unique<ScopedEnv>("FAKE_EXEC_" + name, path));
    };
    useReal("N6SBC", N6SBC_PATH);
    useReal("drovelsrc", DROVELSRC_PATH);
    useReal("mfrecode", MFRECODE_PATH);
    if (const auto lame = platform::FindProgram("/usr/bin/lame"))
        useReal("lame", lame->string());
}

} // namespace twtest
