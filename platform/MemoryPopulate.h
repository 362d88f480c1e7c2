#pragma once

#include <cstddef>

namespace platform {

// Maps the whole pages of [from, from + bytes) for writing in one call, in large pages where
// the kernel allows, instead of one fault per page as they are touched. Only a hint: a kernel
// without it leaves the pages to be faulted in as before.
void PopulateForWrite(void* from, std::size_t bytes);

} // namespace platform
