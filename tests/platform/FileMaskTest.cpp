/*
 * Checks matching of file names against masks read the way Windows reads them. Case is ignored for
 * Unicode letters as well as ASCII, and x.* also matches a name with no dot. Brackets are ordinary
 * characters, and bytes that are not valid UTF-8 match only the same bytes.
 */
#include "platform/FileMask.h"

#include <gtest/gtest.h>

TEST(FileMask, ReadsMasksAsWindowsDoes)
{
    struct Case {
        const char* mask;
        const char* name;
        bool matches;
    };
    // ? takes one whole character, so a three-byte character counts once and a lone invalid byte
    // counts as one. A mask ending in a cut-short sequence does not match the full character. An
    // empty mask matches nothing, while * matches the empty name.
    const Case cases[] = {
        {"*.*", "noext", true},
        {"*.*", "a.b.c", true},
        {"*.wav", "Voice.WAV", true},
        {"*.wav", "voice.wav.bak", false},
        {"x.*", "x", true},
        {"x.*", "xy", false},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"??.wav", "ab.wav", true},
        {"??.wav", "a.wav", false},
        {"?.wav", "中.wav", true},
        {"a[1].wav", "a[1].wav", true},
        {"a[1].wav", "a1.wav", false},
        {"[ab]*", "a.wav", false},
        {"äB.WAV", "Äb.wav", true},
        {"ΣΟΦΙΑ*", "σοφια.txt", true},
        {"\xC1\x81", "a", false},
        {"\xC1\x81", "\xC1\x81", true},
        {"?", "\xFF", true},
        {"\xE4\xB8*", "中", false},
        {"", "a", false},
        {"*", "", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::MatchesFileMask(c.mask, c.name), c.matches) << c.mask << " on " << c.name;
}
