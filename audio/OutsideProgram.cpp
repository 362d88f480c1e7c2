/*
 * Runs an optional program and waits for it, turning a missing program, a failed start and a
 * signal ending into codes.
 */
#include "audio/OutsideProgram.h"

#include "platform/ChildProcess.h"

#include <cerrno>

TOutsideRun TOutsideProgram::Run(const std::optional<std::string>& program, const std::vector<std::string>& arguments)
{
    if (!program)
        return {false, ENOENT};
    auto child = platform::ChildProcess::Start(*program, arguments);
    if (!child)
        return {false, errno != 0 ? errno : ENOEXEC};
    const int code = child->Wait();
    return {true, code == platform::ChildProcess::NoExitCode ? ExceptionCode : code};
}
