/*
 * Tests case folding of UTF-8 text. ASCII and Unicode letters fold to lower case and other
 * characters stay as they are. Bytes that do not form a valid sequence are kept, and they compare
 * equal only to themselves. CompareIgnoreCase orders by folded code units and returns -1, 0 or 1,
 * and SameTextIgnoreCase is true exactly when that result is 0.
 */
#include "platform/TextCase.h"

#include <gtest/gtest.h>

using platform::CompareIgnoreCase;
using platform::FoldCase;
using platform::SameTextIgnoreCase;

TEST(TextCase, FoldsAsciiAndUnicodeLetters)
{
    EXPECT_EQ(FoldCase("Sys\\XML\\AppList.EXM"), "sys\\xml\\applist.exm");
    EXPECT_EQ(FoldCase("ÄÖÜ Straße"), "äöü straße");
    // Both sigma forms fold to the same letter, so the two spellings fold equal even though their
    // lower-case forms differ.
    EXPECT_EQ(FoldCase("ΣΊΣΥΦΟΣ"), FoldCase("σίσυφος"));
    EXPECT_EQ(FoldCase("中文"), "中文");
}

TEST(TextCase, KeepsBadUtf8BytesThatMatchOnlyThemselves)
{
    const std::string broken = std::string("A\xC3") + "B\xFF";
    // Broken bytes stay in place while the letters around them still fold.
    EXPECT_EQ(FoldCase(broken), std::string("a\xC3") + "b\xFF");
    // Overlong forms and encoded surrogates are not the letters they spell.
    EXPECT_EQ(FoldCase("\xC1\x81"), "\xC1\x81");
    EXPECT_FALSE(SameTextIgnoreCase("\xC1\x81", "a"));
    EXPECT_FALSE(SameTextIgnoreCase("\xE0\x81\x81", "A"));
    EXPECT_TRUE(SameTextIgnoreCase("\xC1\x81x", "\xC1\x81X"));
}

TEST(TextCase, ComparesInFoldedCodeUnitOrder)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // é sorts after z because its first byte is above every ASCII byte. ab sorts before abé
    // because it is a prefix of it.
    const Case cases[] = {
        {"abc", "ABC", 0},   {"abc", "abd", -1}, {"ABD", "abc", 1},  {"ab", "abc", -1},
        {"", "", 0},         {"Z", "a", 1},      {"Éa", "éA", 0},    {"é", "z", 1},
        {"N6V73KT", "n6v73kt", 0},
        {"xÉ", "Xé", 0},     {"xÉ", "yé", -1},   {"ab", "abé", -1},  {"a\xE2\x84\xAA", "Ak", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompareIgnoreCase(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(SameTextIgnoreCase(c.a, c.b), c.expected == 0) << c.a << " vs " << c.b;
    }
}
