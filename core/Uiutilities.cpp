/*
 * Lays out grid column widths: column 0 keeps its width, each middle column gets an even share of
 * the width beyond column 0 and an 8-unit margin (minus one for a gap), and the last column takes
 * the remainder.
 */
#include "core/Uiutilities.h"

void AutoFitGridColumns(std::vector<int>& columnWidths, int parentClientWidth)
{
    const auto count = columnWidths.size();
    if (count <= 1)
        return;
    const float available = static_cast<float>(parentClientWidth - 8 - columnWidths[0]);
    const float step = available / static_cast<float>(count - 1);
    float target = static_cast<float>(columnWidths[0]);
    float total = target;
    for (std::size_t i = 1; i + 1 < count; ++i) {
        target += step;
        const int gap = static_cast<int>(target - total);
        total += static_cast<float>(gap);
        columnWidths[i] = gap - 1;
    }
    columnWidths[count - 1] = static_cast<int>(static_cast<float>(parentClientWidth) - total - 7.0f);
}
