#include "ui/EncodeProgress.h"

#include <algorithm>

namespace {

int Percent(double fraction)
{
    return std::clamp(static_cast<int>(fraction * 100), 0, 100);
}

} // namespace

TEncodeProgress TEncodeProgress::Of(std::int32_t total, std::int32_t position, std::size_t batchLength, std::size_t waitLength)
{
    const float file = std::clamp(static_cast<float>(position) / static_cast<float>(total == 0 ? 1 : total), 0.0F, 1.0F);
    const double jobs = static_cast<double>(std::max<std::size_t>(batchLength, 1));
    // The wait queue can outgrow the batch when a job is queued as the batch is cleared.
    const double done = jobs - static_cast<double>(waitLength) - 1;
    return {Percent(file), Percent(file / jobs + done / jobs)};
}
