/*
 * Sums a process's private memory from its /proc status file: the RssAnon and VmSwap lines, each a
 * kilobyte count, are added up as bytes.
 */
#include "sbcenc/program/MemUsage.h"

#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace n6sbc {

bool QueryProcessMemory(pid_t process, ProcessMemoryCounters& counters)
{
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    if (!status)
        return false;
    std::uint64_t total = 0;
    int found = 0;
    std::string line;
    while (std::getline(status, line)) {
        std::istringstream fields(line);
        std::string name;
        std::uint64_t kilobytes = 0;
        // Lines whose second field is not a number, and lines with any other name, are skipped;
        // the trailing kB unit is never read.
        if (!(fields >> name >> kilobytes) || (name != "RssAnon:" && name != "VmSwap:"))
            continue;
        total += kilobytes * 1024;
        ++found;
    }
    if (found == 0)
        return false;
    counters.privateBytes = total;
    return true;
}

bool QueryOwnMemory(ProcessMemoryCounters& counters)
{
    return QueryProcessMemory(::getpid(), counters);
}

} // namespace n6sbc
