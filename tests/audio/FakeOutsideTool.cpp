// Stands in for N6SBC, drovelsrc, mfrecode and lame in the tests, by the name it is started as.
// Each run appends its argv, tab-separated, to $FAKE_TOOL_LOG. With $FAKE_EXEC_<name> set it
// then runs that real program with the same arguments; otherwise $FAKE_<name> says what to do:
//   N6SBC, lame  "exit:<code>" exits with the code, "kill" ends by a signal
//   drovelsrc    "nothing" writes no output and "ErrCnt" 0, "errcnt3" writes "ErrCnt" 3,
//                "short" writes 100 bytes of output and "ErrCnt" 0
//   mfrecode     "nothing" writes no WAVE
// With $FAKE_GATE_<name> set to a path, a run first makes the file <path>.started and waits until
// <path>.open exists, so a test can act while the program runs.
#include "platform/RegistryJobs.h"
#include "platform/RegistryStore.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

std::string Env(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    return value ? value : "";
}

void Record(int argc, char** argv)
{
    std::ofstream log(Env("FAKE_TOOL_LOG"), std::ios::app);
    for (int i = 0; i < argc; ++i)
        log << (i > 0 ? "\t" : "") << argv[i];
    log << '\n';
}

int Drovelsrc(const std::string& scenario)
{
    const platform::RegistryStore store;
    namespace job = platform::drovelsrc;
    if (scenario == "short")
        std::ofstream(store.ReadString(job::Key, job::ValueDestinationPath).value_or("")) << std::string(100, '\x05');
    store.WriteInteger(job::Key, job::ValueErrorCount, scenario == "errcnt3" ? 3 : 0);
    return 0;
}

void PassGate(const std::string& gate)
{
    if (gate.empty())
        return;
    std::ofstream(gate + ".started").put('\n');
    while (::access((gate + ".open").c_str(), F_OK) != 0)
        ::usleep(2000);
}

} // namespace

int main(int argc, char** argv)
{
    Record(argc, argv);
    std::string name = argv[0];
    name = name.substr(name.find_last_of('/') + 1);
    PassGate(Env("FAKE_GATE_" + name));
    if (const std::string real = Env("FAKE_EXEC_" + name); !real.empty()) {
        argv[0] = const_cast<char*>(real.c_str());
        ::execv(real.c_str(), argv);
        return 127;
    }
    const std::string scenario = Env("FAKE_" + name);
    if (scenario == "kill")
        std::raise(SIGKILL);
    if (scenario.rfind("exit:", 0) == 0)
        return std::atoi(scenario.c_str() + 5);
    if (name == "drovelsrc")
        return Drovelsrc(scenario);
    return 0;
}
