/*
 * Asks the kernel to back a memory range with huge pages and to fault its pages in for writing
 * ahead of use.
 */
#include "platform/MemoryPopulate.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

namespace platform {
namespace {
#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23;
#endif
} // namespace

void PopulateForWrite(void* from, std::size_t bytes)
{
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(from);
    const auto start = (first + page - 1) & ~(page - 1);
    // Only whole pages inside the range count: with 4096-byte pages, starting at 0x1001 with
    // 0x3000 bytes gives 0x2000 to 0x4000.
    const auto end = (first + bytes) & ~(page - 1);
    if (end <= start)
        return;
    ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    ::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
}

} // namespace platform
