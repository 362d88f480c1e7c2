/*
 * Checks how the failure log builds its text and counter: a failure appends an entry such as
 * L524_Ec00d36c4 with the status in lowercase hex, a missing result appends only the site, and the
 * count keeps growing after entries stop.
 */
#include "resampler/FailureLog.h"

#include <gtest/gtest.h>

using namespace drovelsrc;

TEST(FailureLogTest, EntriesShowSiteAndLowerCaseStatus)
{
    FailureLog log;
    log.Record(524, 0xC00D36C4);
    log.RecordMissing(567);
    log.Record(590, 0x80070002);
    EXPECT_EQ(log.Text(), "L524_Ec00d36c4 L567 L590_E80070002 ");
    EXPECT_EQ(log.Count(), 3);
}

TEST(FailureLogTest, OnlyTheFirstNineteenFailuresAddAnEntry)
{
    FailureLog log;
    for (int i = 0; i < 25; ++i)
        log.Record(100 + i, 0x80004005);
    EXPECT_EQ(log.Count(), 25);
    // Of 25 failures only 19 entries of equal length fit, so the entry for site 118 (100 + 18) is
    // the last one.
    EXPECT_EQ(log.Text().size(), 19 * std::string("L100_E80004005 ").size());
    EXPECT_NE(log.Text().find("L118_"), std::string::npos);
    EXPECT_EQ(log.Text().find("L119_"), std::string::npos);
}

TEST(FailureLogTest, ReplacingTheTextCountsOnlyWhenAsked)
{
    FailureLog log;
    log.Record(524, 0x80004005);
    log.Replace("invalid sample rate");
    EXPECT_EQ(log.Text(), "invalid sample rate");
    EXPECT_EQ(log.Count(), 1);
    // Unlike Replace, ReplaceCounted also adds one to the count, taking it from 1 to 2.
    log.ReplaceCounted("wave: SaveToFile() x");
    EXPECT_EQ(log.Text(), "wave: SaveToFile() x");
    EXPECT_EQ(log.Count(), 2);
}
