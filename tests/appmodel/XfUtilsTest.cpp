/*
 * Checks that ParseColor puts red in the lowest byte, then green, then blue, and reads any bad,
 * missing or overflowing part as 255.
 */
#include "appmodel/Xf_utils.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseColor, ReadsRedGreenBlueIntoTheLowBytes)
{
    EXPECT_EQ(ParseColor("255,0,128"), 0x008000FFu);
    // Spaces and newlines separate the parts as commas do.
    EXPECT_EQ(ParseColor("1 2\n3"), 0x00030201u);
    EXPECT_EQ(ParseColor("0,,0,0"), 0x00000000u);
}

TEST(ParseColor, BadOrMissingPartsReadAsFullIntensity)
{
    EXPECT_EQ(ParseColor("300,x"), 0x00FFFFFFu);
    EXPECT_EQ(ParseColor(""), 0x00FFFFFFu);
    EXPECT_EQ(ParseColor("0,0"), 0x00FF0000u);
    EXPECT_EQ(ParseColor("99999999999,0,0"), 0x000000FFu);
}

} // namespace
