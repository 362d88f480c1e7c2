/*
 * Carries a job's progress, error text and cancel request through the registry store. Start resets
 * position and sets total. ReportPosition holds back writes that arrive within the interval of the
 * last one, and Flush writes any held value. CancelRequested rereads the cancel value only when
 * its file's stat identity has changed.
 */
#include "sbcenc/program/SbcRegistry.h"

#include "platform/RegistryJobs.h"

namespace n6sbc {

namespace job = platform::n6sbc;

namespace {

// Whole nanoseconds, so two times in the same second but different ticks compare unequal.
std::int64_t Nanoseconds(const timespec& time)
{
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

} // namespace

SbcRegistry::SbcRegistry(std::chrono::milliseconds positionInterval)
    : cancelFile_(store_.ValueFile(job::Key, job::ValueCancel)), positionInterval_(positionInterval)
{
}

void SbcRegistry::Start(std::int64_t total)
{
    // The caller resets "position" to 0 before each job; a value already 0 is not written again.
    if (store_.ReadInteger(job::Key, job::ValuePosition) == 0)
        lastWrite_ = std::chrono::steady_clock::now();
    else
        WritePosition(0);
    store_.WriteInteger(job::Key, job::ValueTotal, static_cast<std::int32_t>(total & 0xffffffff));
}

void SbcRegistry::ReportPosition(std::int64_t position)
{
    heldPosition_ = position;
    // A position reported within the interval is only held; the next report past it, or Flush,
    // writes the latest one.
    if (std::chrono::steady_clock::now() - lastWrite_ >= positionInterval_)
        WritePosition(position);
}

void SbcRegistry::Flush()
{
    if (heldPosition_)
        WritePosition(*heldPosition_);
}

void SbcRegistry::WritePosition(std::int64_t position)
{
    store_.WriteInteger(job::Key, job::ValuePosition, static_cast<std::int32_t>(position & 0xffffffff));
    lastWrite_ = std::chrono::steady_clock::now();
    heldPosition_.reset();
}

SbcRegistry::FileIdentity SbcRegistry::Identify(const std::filesystem::path& file)
{
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0)
        return {};
    return {status.st_dev, status.st_ino, status.st_size, Nanoseconds(status.st_mtim), Nanoseconds(status.st_ctim)};
}

bool SbcRegistry::CancelRequested()
{
    // A missing file gives the default identity, and the empty optional at the start forces the
    // first call to read.
    const FileIdentity identity = Identify(cancelFile_);
    if (identity == cancelIdentity_)
        return cancelled_;
    cancelIdentity_ = identity;
    cancelled_ = !store_.ReadString(job::Key, job::ValueCancel).value_or("").empty();
    return cancelled_;
}

void SbcRegistry::WriteError(std::string_view text) const
{
    store_.WriteString(job::Key, job::ValueError, text);
}

} // namespace n6sbc
