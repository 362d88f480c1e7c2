/*
 * Holds the trace category mask in one atomic word. Setting and testing a category range-check it,
 * so ids outside 0 to 10 are ignored or read as off. The shift stays within the 16-bit mask. The
 * text output and sink methods have empty bodies.
 */
#include "core/Dbg.h"

std::atomic<std::uint16_t> TraceCategories{0};
TTraceSink TraceSink;

void ClearTraceCategories()
{
    TraceCategories = 0;
}

void SetTraceCategory(int category)
{
    if (category >= 0 && category < TraceCategoryCount)
        TraceCategories |= static_cast<std::uint16_t>(1u << category);
}

bool TraceCategoryEnabled(int category)
{
    return category >= 0 && category < TraceCategoryCount && (TraceCategories.load() & (1u << category)) != 0;
}

void TraceCategory(int category, std::string_view text)
{
    if (TraceCategoryEnabled(category))
        TraceText(text);
}

void TraceText(std::string_view) {}

void TraceOpen() {}

void TTraceSink::EnterMethod(int, std::string_view) {}

void TTraceSink::ExitMethod(int, std::string_view) {}

void TTraceSink::Send(int, std::string_view) {}
