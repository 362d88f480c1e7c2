/*
 * Checks AutoFitGridColumns, which rewrites the widths in place: the first column keeps its width
 * and the others are widened. A single column and an empty list stay as they are.
 */
#include "core/Uiutilities.h"

#include <gtest/gtest.h>

TEST(Uiutilities, AutoFitGridColumns)
{
    struct Case {
        std::vector<int> widths;
        int client;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {{100, 50, 50, 50}, 408, {100, 99, 99, 101}},
        {{10, 1, 1, 1}, 110, {10, 29, 30, 32}},
        {{20, 5}, 100, {20, 73}},
        {{64}, 500, {64}},
        {{}, 500, {}},
    };
    for (Case c : cases) {
        AutoFitGridColumns(c.widths, c.client);
        EXPECT_EQ(c.widths, c.expected) << c.client;
    }
}
