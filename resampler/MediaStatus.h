#pragma once

#include <cstdint>
#include <new>

namespace drovelsrc {

// Outcome of a media-layer call: 0 is success, a value with the top bit set is a failure.
// The codes are those the job's error text shows as eight hexadecimal digits.
using MediaStatus = std::uint32_t;

namespace status {
constexpr MediaStatus Ok = 0;
constexpr MediaStatus Fail = 0x80004005;
constexpr MediaStatus OutOfMemory = 0x8007000E;
constexpr MediaStatus InvalidArgument = 0x80070057;
constexpr MediaStatus FileNotFound = 0x80070002;
constexpr MediaStatus ReadFault = 0x8007001E;
constexpr MediaStatus InvalidStreamNumber = 0xC00D36B3;
constexpr MediaStatus InvalidMediaType = 0xC00D36B4;
constexpr MediaStatus NotAccepting = 0xC00D36B5;
constexpr MediaStatus UnsupportedFormat = 0xC00D36C4;
constexpr MediaStatus TypeNotSet = 0xC00D6D60;
constexpr MediaStatus NeedMoreInput = 0xC00D6D72;
} // namespace status

constexpr bool Failed(MediaStatus value)
{
    return (value & 0x80000000u) != 0;
}

// Runs a step that allocates; memory that cannot be had is the step's failure, not an abort.
template <typename StepBody>
MediaStatus GuardAllocation(StepBody&& body)
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return status::OutOfMemory;
    }
}

} // namespace drovelsrc
