/*
 * Tests TTwStep: command type detection, mute encoding and range checks, and play opcodes chosen
 * by the linked sound's encoder type. It also covers loop end sizes, customized steps defined by a
 * profile, and the exceptions raised when a step cannot be sized or written. Most tests build a
 * SentenceProject for a chip model, add sounds and one sentence, link sections, then check the
 * group and encode it with Image.
 */
#include "tests/project/SentenceFixture.h"

#include "core/MemoryStream.h"
#include "platform/Error.h"
#include "tests/support/ExceptionText.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using twtest::SentenceProject;

std::string Hex(const std::vector<std::uint8_t>& bytes)
{
    std::string text;
    for (std::uint8_t byte : bytes) {
        char cell[4];
        std::snprintf(cell, sizeof cell, "%02X ", byte);
        text += cell;
    }
    return text;
}

// As the tests below show, chime takes no argument, volume takes 0 to 10, voice takes a sound by
// name or index, jump takes a sentence index, and tone takes only 1. A valid step's code word
// holds the id in its low 16 bits and the argument above it.
const std::vector<std::string> kProfile = {
    "chime { typical, 0x01A5, 0, na, na, na }",
    "volume { option, 0x02A5, 1, 0, 10, na }",
    "voice { option, 0x03A5, 1, $sectionindex, $sectionindex, na }",
    "jump { option, 0x04A5, 1, $sentenceindex, $sentenceindex, na }",
    "tone: 1 { option, 0x05A5, 1, na, na, 1 }",
};

struct CustomProject : SentenceProject {
    CustomProject()
    {
        EXPECT_TRUE(project.CstStepProfile().ParseLine(kProfile));
        // b.wav is sound index 1, so index 2 is out of range for voice.
        sounds.AddSound("C:\\voices\\a.wav", 3);
        sounds.AddSound("b.wav", 3);
    }
};

TEST(Twstep, CommandTypeComesFromTheFirstTokenAndTheDisplayTextFromTheTokens)
{
    struct Case {
        const char* text;
        std::int32_t type;
        const char* display;
    };
    // Keyword matching ignores case. The display keeps a play or custom keyword as typed but
    // lowercases end and loop keywords, drops end's argument and trims spaces around tokens.
    // tone:2 is unknown because tone's argument is fixed at 1.
    const Case cases[] = {
        {"<END>", TTwStep::CmdEnd, "<end> "},
        {"<end:x>", TTwStep::CmdEnd, "<end> "},
        {"<Play:x>", TTwStep::CmdPlay, "<Play:x> "},
        {"<play : my voice.wav>", TTwStep::CmdPlay, "<play:my voice.wav> "},
        {"<Loop.Begin>", TTwStep::CmdLoopBegin, "<loop.begin> "},
        {"<LOOP.END>", TTwStep::CmdLoopEnd, "<loop.end> "},
        {"<mute:0.5>", TTwStep::CmdMute, "<mute:0.5> "},
        {"<Chime>", TTwStep::CmdCustom, "<Chime> "},
        {"<tone:1>", TTwStep::CmdCustom, "<tone:1> "},
        {"<tone:2>", TTwStep::CmdUnknown, "<tone:2> "},
        {"<beep>", TTwStep::CmdUnknown, "<beep> "},
    };
    for (const Case& c : cases) {
        CustomProject p;
        const TTwStep& step = *p.Sentence(c.text).GetStep(0);
        EXPECT_EQ(step.CmdType(), c.type) << c.text;
        EXPECT_EQ(step.GetText(), c.display) << c.text;
    }
}

TEST(Twstep, MuteWordsRoundHalvesToEven)
{
    struct Case {
        const char* model;
        const char* seconds;
        const char* bytes;
    };
    // N6V73KT counts 125 units per second in a 16-bit little-endian word after 80 00, so 510 s
    // gives 63750 = 0xF906. N2KW8Re counts 100 units per second in one byte after 80, so 2.55 s
    // gives 255. Exact halves go to the even neighbour.
    const Case cases[] = {
        {"N6V73KT", "0.5", "80 00 3E 00 "},  // 62.5 units
        {"N6V73KT", "1", "80 00 7D 00 "},
        {"N6V73KT", "0.1", "80 00 0C 00 "},  // 12.5 units
        {"N6V73KT", "0.004", "80 00 00 00 "}, // 0.5 units
        {"N6V73KT", "510", "80 00 06 F9 "},  // 63750 units
        {"N6V73KT", "5.", "80 00 71 02 "},
        {"N6V73KT", ".5", "80 00 3E 00 "},
        {"N2KW8Re", "0.5", "80 32 "},
        {"N2KW8Re", "0.005", "80 00 "}, // 0.5 units
        {"N2KW8Re", "0.015", "80 02 "}, // 1.5 units
        {"N2KW8Re", "2.55", "80 FF "},
    };
    for (const Case& c : cases) {
        SentenceProject p(c.model);
        TTwGroup& group = p.Sentence(std::string("<mute:") + c.seconds + ">");
        EXPECT_EQ(p.Check(group), 0) << c.seconds;
        const std::vector<std::uint8_t> bytes = p.Image(group);
        // On both chips the end step is as long as the mute step, so the first half of the image
        // is the mute code.
        EXPECT_EQ(Hex({bytes.begin(), bytes.begin() + (bytes.size() / 2)}), c.bytes) << c.model << " " << c.seconds;
    }
}

TEST(Twstep, StepChecksReportTheirExactMessages)
{
    struct Case {
        const char* model;
        std::string text;
        const char* message;
    };
    // A value of 400 nines still counts as over the limit, and a positive value far below one unit
    // passes without a message.
    const std::string huge = std::string(400, '9');
    const std::string tiny = "0." + std::string(400, '0') + "1";
    // A comma, a lone dot, two dots, a sign or a missing value is invalid. Voice names match
    // regardless of case or folder, so A.WAV finds voices/a.wav.
    const Case cases[] = {
        {"N2KW8Re", "<mute:2.56>", "Sentence(0).Step(0) : mute length is greater than 2.55 sec !"},
        {"N2KW8Re", "<mute:2.55>", ""},
        {"N6V73KT", "<mute:510.001>", "Sentence(0).Step(0) : mute length is greater than 510 sec !"},
        {"N6V73KT", "<mute:" + huge + ">", "Sentence(0).Step(0) : mute length is greater than 510 sec !"},
        {"N6V73KT", "<mute:" + tiny + ">", ""},
        {"N6V73KT", "<mute:0,5>", "Sentence(0).Step(0) : invalid mute value  : 0,5"},
        {"N6V73KT", "<mute:.>", "Sentence(0).Step(0) : invalid mute value  : ."},
        {"N6V73KT", "<mute:1.2.3>", "Sentence(0).Step(0) : invalid mute value  : 1.2.3"},
        {"N6V73KT", "<mute:-1>", "Sentence(0).Step(0) : invalid mute value  : -1"},
        {"N6V73KT", "<mute>", "Sentence(0).Step(0) : invalid mute value  : "},
        {"N6V73KT", "<play:missing.wav>", "Sentence(0).Step(0) : Voice \"missing.wav\"  is not included !"},
        {"N6V73KT", "<play:A.WAV>", ""},
        {"N6V73KT", "<beep:1>", "Sentence(0).Step(0) is an unknown command : <beep:1> "},
    };
    for (const Case& c : cases) {
        SentenceProject p(c.model);
        p.sounds.AddSound("voices/a.wav", 0);
        TTwGroup& group = p.Sentence(c.text);
        p.LinkSections();
        const int errors = p.Check(group);
        const std::string expected = c.message;
        EXPECT_EQ(errors, expected.empty() ? 0 : 1) << c.text;
        EXPECT_EQ(p.messages, expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected}) << c.text;
        // The step keeps the reported message as its error text.
        EXPECT_EQ(group.GetStep(0)->ErrorText(), expected) << c.text;
    }
}

TEST(Twstep, MuteTextWithoutDigitIsAnErrorNotAnException)
{
    SentenceProject p;
    TTwStep& step = *p.Sentence("<mute:.>").GetStep(0);
    // Without a digit the value reads as -1, and the step's own error text takes a different form
    // from the check message.
    EXPECT_EQ(step.GetMuteValue(), -1.0f);
    EXPECT_EQ(step.ErrorText(), "invalid float value : .");
    EXPECT_EQ(step.MuteText(), ".");
}

TEST(Twstep, PlayOpcodeFollowsTheSoundsEncoder)
{
    struct Case {
        const char* model;
        std::int32_t encType;
        const char* bytes;
    };
    // The opcode byte runs 44, 45, 46, 47 for encoder types 0, 2, 3, 4. The next field is the
    // section index, 1 because a.wav was added second, and FF FF starts the end step.
    const Case cases[] = {
        {"N6V73KT", 0, "44 00 01 00 FF FF 00 00 "},
        {"N6C31KT", 2, "45 00 01 00 FF FF 00 00 "},
        {"N6W40WN", 3, "46 00 01 00 FF FF 00 00 "},
        {"N6V73KT", 4, "47 00 01 00 FF FF 00 00 "},
        {"N2KW8Re", 0, "44 01 FF FF "},
        {"N2KW8Re", 2, "45 01 FF FF "},
    };
    for (const Case& c : cases) {
        SentenceProject p(c.model);
        p.sounds.AddSound("other.wav", 0);
        p.sounds.AddSound("a.wav", c.encType);
        TTwGroup& group = p.Sentence("<play:a.wav>");
        p.LinkSections();
        EXPECT_EQ(Hex(p.Image(group)), c.bytes) << c.model << " " << c.encType;
    }
}

TEST(Twstep, WritingFaultsRaiseTheirTexts)
{
    struct Case {
        const char* model;
        const char* text;
        std::int32_t encType;
        const char* fault;
    };
    // Writing fails for encoder type 1, for a name that linked no sound, and for a custom step on
    // N2KW8Re, whose size is not ready.
    const Case cases[] = {
        {"N6V73KT", "<play:a.wav>", 1, "TTwStep::WriteToROM(1)"},
        {"N6V73KT", "<play:none.wav>", 3, "TTwStep::WriteToROM(1)"},
        {"N2KW8Re", "<chime>", 0, "TTwStep::GetByteCnt() not ready !"},
    };
    for (const Case& c : cases) {
        SentenceProject p(c.model);
        p.project.CstStepProfile().ParseLine(kProfile);
        p.sounds.AddSound("a.wav", c.encType);
        TTwGroup& group = p.Sentence(c.text);
        p.LinkSections();
        EXPECT_EQ(twtest::ExceptionText([&] { p.Image(group); }), c.fault) << c.text;
    }
}

TEST(Twstep, CustomStepOnN2HasNoSize)
{
    SentenceProject p("N2KW8Re");
    p.project.CstStepProfile().ParseLine(kProfile);
    TTwGroup& group = p.Sentence("<chime>");
    EXPECT_EQ(twtest::ExceptionText([&] { group.GetByteCnt(); }), "TTwStep::GetByteCnt() not ready !");
}

TEST(Twstep, StepsOutsideAProjectHaveNoChip)
{
    // Outside a project the step has no chip, so sizing, writing and setting a command type all
    // throw.
    TTwGroup group;
    group.SetText("<play:a>");
    TMemoryStream image;
    std::int32_t a = 0;
    std::int32_t b = 0;
    EXPECT_THROW(group.GetStep(0)->GetByteCnt(), tw::Error);
    EXPECT_EQ(twtest::ExceptionText([&] { group.GetStep(0)->WriteToROM(image, a, b); }), "TTwStep::WriteToROM() not ready");
    EXPECT_EQ(twtest::ExceptionText([&] { group.WriteToROM(image, a, b); }), "TTwGroup::WriteToROM() not ready");
    EXPECT_EQ(twtest::ExceptionText([&] { group.GetStep(0)->SetCmdType(TTwStep::CmdPlay); }), "TTwStep::SetCmdType()");
}

TEST(Twstep, LoopEndCarriesTheLoopBodySize)
{
    struct Case {
        const char* model;
        const char* bytes;
    };
    // Loop begin writes nothing. On N6V73KT two 4-byte plays give GetLoopSize 8 while the word
    // after EC 00 holds 4; on N2KW8Re two 2-byte plays give 4 in the byte after EC.
    const Case cases[] = {
        {"N6V73KT", "46 00 00 00 46 00 00 00 EC 00 04 00 FF FF 00 00 "},
        {"N2KW8Re", "44 00 44 00 EC 04 FF FF "},
    };
    for (const Case& c : cases) {
        SentenceProject p(c.model);
        // Uses encoder type 3 on the N6 models and 0 on N2KW8Re, chosen by the model's second
        // character.
        p.sounds.AddSound("a", c.model[1] == '6' ? 3 : 0);
        TTwGroup& group = p.Sentence("<loop.begin><play:a><play:a><loop.end><end>");
        p.LinkSections();
        EXPECT_EQ(p.Check(group), 0);
        EXPECT_EQ(Hex(p.Image(group)), c.bytes) << c.model;
        EXPECT_EQ(group.GetStep(3)->GetLoopSize(), c.model[1] == '6' ? 8 : 4);
    }
}

TEST(Twstep, CustomStepChecksAndCodeWords)
{
    struct Case {
        const char* text;
        const char* message; // after the step's full name; empty when valid
        const char* word;    // the step's code word when valid
    };
    // Arguments take decimal or hex with a trailing h, so 0Ah is 10, and a number too big to read
    // is invalid. voice accepts b.wav or its index 1, and only sentence 0 exists for jump.
    const Case cases[] = {
        {"<chime>", "", "A5 01 00 00 "},
        {"<chime:>", " too many tokens : <chime:> ", ""},
        {"<chime:3>", " no argument is required : <chime:3> ", ""},
        {"<volume:7>", "", "A5 02 07 00 "},
        {"<volume:0Ah>", "", "A5 02 0A 00 "},
        {"<volume:11>", " argument is out of range ( 0 <= arg <= 10 ) : 11", ""},
        {"<volume:x>", " invalid argument : x", ""},
        {"<volume:99999999999>", " invalid argument : 99999999999", ""},
        {"<volume>", " syntax error : <volume> ", ""},
        {"<volume:1:2>", " too many tokens : <volume:1:2> ", ""},
        {"<voice:b.wav>", "", "A5 03 01 00 "},
        {"<voice:1>", "", "A5 03 01 00 "},
        {"<voice:c.wav>", " section not found : c.wav", ""},
        {"<voice:2>", " section index is out of range : 2", ""},
        {"<jump:0>", "", "A5 04 00 00 "},
        {"<jump:1>", " sentence index is out of range : 1", ""},
        {"<jump:x>", " invalid sentence index : x", ""},
        {"<tone:1>", "", "A5 05 01 00 "},
    };
    for (const Case& c : cases) {
        CustomProject p;
        TTwGroup& group = p.Sentence(c.text);
        const std::string message = c.message;
        EXPECT_EQ(p.Check(group), message.empty() ? 0 : 1) << c.text;
        EXPECT_EQ(p.messages, message.empty() ? std::vector<std::string>{} : std::vector<std::string>{"Sentence(0).Step(0)" + message})
            << c.text;
        if (message.empty()) {
            // The first twelve characters of the dump are the first four bytes, the step's code
            // word.
            EXPECT_EQ(Hex(p.Image(group)).substr(0, 12), c.word) << c.text;
        }
    }
}

TEST(Twstep, CustomStepWhoseDefinitionVanished)
{
    CustomProject p;
    TTwGroup& group = p.Sentence("<chime>");
    // The sentence was parsed while the profile still defined chime, so after clearing it the id
    // lookup fails both at the check and when writing.
    p.project.CstStepProfile().Clear();
    EXPECT_EQ(p.Check(group), 1);
    EXPECT_EQ(p.messages, std::vector<std::string>{"Sentence(0).Step(0) mapping error of customized step-id : <chime> "});
    EXPECT_EQ(twtest::ExceptionText([&] { p.Image(group); }), "TTwStep::GetCodeDWord_CstStepId() null CstStepId ");
}

TEST(Twstep, VoiceNamesAreReplacedAndLinkedIgnoringCase)
{
    SentenceProject p;
    p.sounds.AddSound("x/new.wav", 3);
    TTwGroup& group = p.Sentence("<play:Old.wav><mute:1><play:old.WAV><play:other>");
    // Replacement matches play names regardless of case and returns how many it changed. The new
    // name then links to x/new.wav despite the folder, while "other" and the mute step link to
    // nothing.
    EXPECT_EQ(group.ReplaceVoice("OLD.wav", "new.wav"), 2);
    EXPECT_EQ(group.GetStepsText(), "<play:new.wav> <mute:1> <play:new.wav> <play:other> <end> ");
    EXPECT_NE(group.GetStep(0)->LinkSection(), nullptr);
    EXPECT_EQ(group.GetStep(3)->LinkSection(), nullptr);
    EXPECT_EQ(group.GetStep(1)->LinkSection(), nullptr);
}

TEST(Twstep, LinkingThroughTheIndexFindsWhatTheSearchFinds)
{
    SentenceProject p;
    for (const char* name : {"x/Ä.wav", "ä.WAV", "b.wav", "y\\B.wav"})
        p.sounds.AddSound(name, 3);
    TTwGroup& group = p.Sentence("<play:ä.wav><play:x/Ä.wav><play:B.WAV><mute:1><play:none><play:b.wav>");
    // For each step, the index lookup returns the same section as the search and stores it. ä.wav
    // finds x/Ä.wav, the first entry, so case folding covers non-ASCII letters and the earliest
    // match wins.
    const TFoldedNameIndex names = p.sounds.FileNameIndex();
    for (int i = 0; i < group.Count(); ++i) {
        TTwStep& step = *group.GetStep(i);
        const ITwSection* searched = step.LinkSection();
        EXPECT_EQ(step.LinkSection(names), searched) << i;
        EXPECT_EQ(step.Section(), searched) << i;
    }
    EXPECT_EQ(group.GetStep(0)->Section()->GetFileName(), "x/Ä.wav");
}

} // namespace
