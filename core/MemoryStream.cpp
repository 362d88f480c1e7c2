/*
 * Backs a stream with a byte vector and a signed position that seeks set without bounds. Reads
 * clip to the end, writes extend the vector, and resizing clamps the position.
 */
#include "core/MemoryStream.h"

#include "platform/Error.h"
#include "platform/MemoryPopulate.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr const char* kNegativeSizeError = "TMemoryStream: negative size ";
// Growth from here on is mapped in large pages, all in one call instead of one fault per page.
constexpr std::size_t PopulateFrom = std::size_t{1} << 20;
} // namespace

std::int64_t TMemoryStream::GetSize()
{
    return static_cast<std::int64_t>(bytes_.size());
}

void TMemoryStream::SetSize64(std::int64_t size)
{
    if (size < 0)
        throw tw::Error(kNegativeSizeError + std::to_string(size));
    const auto wanted = static_cast<std::size_t>(size);
    // Only large growth past the capacity takes this path; smaller growth is left to resize.
    if (wanted > bytes_.capacity() && wanted - bytes_.size() >= PopulateFrom) {
        // Grown at least twofold, as resize would, so that steps of growth stay linear.
        bytes_.reserve(std::max(wanted, 2 * bytes_.size()));
        // data() is read after reserve, which may move the storage. Example: 4 MiB held with 4 MiB
        // capacity and 5 MiB wanted reserves 8 MiB and prepares the added 1 MiB.
        platform::PopulateForWrite(bytes_.data() + bytes_.size(), wanted - bytes_.size());
    }
    bytes_.resize(wanted);
    position_ = std::min(position_, size);
}

std::int32_t TMemoryStream::Read(void* buffer, std::int32_t count)
{
    const std::int64_t size = GetSize();
    // A position past the end, or negative after a seek, reads nothing.
    if (position_ < 0 || count <= 0 || position_ >= size)
        return 0;
    const auto n = static_cast<std::int32_t>(std::min<std::int64_t>(count, size - position_));
    std::memcpy(buffer, bytes_.data() + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
}

std::int32_t TMemoryStream::Write(const void* buffer, std::int32_t count)
{
    if (position_ < 0 || count <= 0)
        return 0;
    const std::int64_t end = position_ + count;
    if (end > GetSize())
        bytes_.resize(static_cast<size_t>(end));
    std::memcpy(bytes_.data() + position_, buffer, static_cast<size_t>(count));
    position_ = end;
    return count;
}

std::int64_t TMemoryStream::Seek64(std::int64_t offset, TSeekOrigin origin)
{
    switch (origin) {
    case TSeekOrigin::Beginning:
        // The position is not checked here; Read and Write handle a negative or past-end value.
        position_ = offset;
        break;
    case TSeekOrigin::Current:
        position_ += offset;
        break;
    case TSeekOrigin::End:
        position_ = GetSize() + offset;
        break;
    }
    return position_;
}
