#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

// Trace categories 0 to 10 gate trace texts; the texts themselves are discarded.
inline constexpr int TraceCategoryCount = 11;

// Bit n is category n. Categories are switched on with OR and never off during a run.
extern std::atomic<std::uint16_t> TraceCategories;

void ClearTraceCategories();
void SetTraceCategory(int category);
bool TraceCategoryEnabled(int category);

// Passes the text to TraceText when the category is enabled.
void TraceCategory(int category, std::string_view text);
void TraceText(std::string_view text);
void TraceOpen();

// A trace sink whose calls do nothing.
class TTraceSink {
public:
    void EnterMethod(int level, std::string_view method);
    void ExitMethod(int level, std::string_view method);
    void Send(int level, std::string_view text);
};

extern TTraceSink TraceSink;
