#pragma once

#include <cstdint>
#include <sys/types.h>

namespace n6sbc {

// The memory counters of a process that the large file's storage choice looks at.
struct ProcessMemoryCounters {
    std::uint64_t privateBytes = 0; // anonymous resident plus swapped bytes
};

// False when the process's counters cannot be read.
bool QueryProcessMemory(pid_t process, ProcessMemoryCounters& counters);
bool QueryOwnMemory(ProcessMemoryCounters& counters);

} // namespace n6sbc
