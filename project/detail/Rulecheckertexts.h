/*
 * Holds the fixed texts and tables of the rule checkers: their trace and dispatch texts, the
 * option node paths and configuration switches they read, the messages of the loop, range,
 * step-type and control-pin checks, and the message numbers per checker. %02d fields take a pin
 * number and %d fields a sentence number, in the order that each text names them.
 */
#pragma once

// The texts of the rule checkers: what they report and raise, and the switches they read.
namespace RuleText {

// Dispatch.
inline constexpr const char* kTraceRule = "[+] rule : ";
// The checker's name goes between this head and kCheckerTail.
inline constexpr const char* kCheckerHead = "Checker \"";
inline constexpr const char* kCheckerTail = "\" not ready !";
// Begins with the closing brace that the two "{" heads below open.
inline constexpr const char* kNotReadyTail = "}\n\nnot ready !";
inline constexpr const char* kNw40LoopH01 = "System Error ! { TRuleChecker_nw40::Check_LoopInXXI_H01, ";
// A number kept next to the head above it; the next pair follows the same form.
inline constexpr int Nw40LoopH01Line = 40;
inline constexpr const char* kNw40RangeH01 = "System Error ! { TRuleChecker_nw40::Check_SentenceRange_H01, ";
inline constexpr int Nw40RangeH01Line = 186;

// Option value nodes of the trigger pins and the control interface.
inline constexpr const char* kTgMode0 = "io/TgMode0";
inline constexpr const char* kTgMode1 = "io/TgMode1";
inline constexpr const char* kTgMode2 = "io/TgMode2";
inline constexpr const char* kFirstGroup0 = "io/FirstGroup0";
inline constexpr const char* kFirstGroup1 = "io/FirstGroup1";
inline constexpr const char* kFirstGroup2 = "io/FirstGroup2";
inline constexpr const char* kLastGroup0 = "io/LastGroup0";
inline constexpr const char* kDirection = "io/io_direction";
inline constexpr const char* kDirection2 = "io/io_direction2";
inline constexpr const char* kInterface = "function/interface";
inline constexpr const char* kInterfacePin = "io/ifpin%d/pin.index";
// Example: pin 5 is named "P05".
inline constexpr const char* kPinName = "P%02d";
inline constexpr const char* kIoGrid = "io";
inline constexpr const char* kTgModeOption = "TgMode0";

// Play-rate rule: the program's config item and the rate that needs no check.
inline constexpr const char* kMaxPlayRate = "max_play_rate";
// A program whose maximum play rate is this value is left out of the play-rate check.
inline constexpr int UncheckedPlayRate = 44100;

// Configuration switches of the range checks.
inline constexpr const char* kAllowShare = "system.rules.allow_share_sentences";
inline constexpr const char* kAllowUnused = "system.rules.allow_unused_sentence";

// Loop checks of the n6c and nw40 checkers.
inline constexpr const char* kLoopH01Nodes = " System Error !   Check_LoopInXXI_H01(1)";
inline constexpr const char* kLoopH01Mode = " System Error !   Check_LoopInXXI_H01(3.p%02d)";
inline constexpr const char* kLoopH01First = " System Error !   Check_LoopInXXI_H01(4.p%02d)";
inline constexpr const char* kLoopH01Last = " System Error !   Check_LoopInXXI_H01(5.p%02d)";
inline constexpr const char* kLoopT01Nodes = " System Error !   Check_LoopInXXI_T01(1)";
inline constexpr const char* kLoopT01Mode = " System Error !   Check_LoopInXXI_T01(3.p%02d)";
inline constexpr const char* kLoopT01First = " System Error !   Check_LoopInXXI_T01(4.p%02d)";
inline constexpr const char* kLoopT01Last = " System Error !   Check_LoopInXXI_T01(5.p%02d)";
// The sentence number and the pin's number fill the fields.
inline constexpr const char* kIrretriggerLoop = " Sentence(%d) of P%02d : irretrigger key cannot contain the LOOP command !";

// Loop check of the n6v checker.
inline constexpr const char* kMaskLoopNodes = "[E073]   Check_LoopInXXI(1)";
inline constexpr const char* kMaskLoopMode = "[E108] Check_LoopInXXI(2.p%02d)";
inline constexpr const char* kMaskLoopFirst = "[E118] Check_LoopInXXI(4.p%02d)";
inline constexpr const char* kMaskLoopLast = "[E130] Check_LoopInXXI(5.p%02d)";
inline constexpr const char* kMaskLoopHighNodes = "[E172]  Check_LoopInXXI(6)";
inline constexpr const char* kMaskLoopHighMode = "[E199] Check_LoopInXXI(2.p%02d)";
inline constexpr const char* kMaskLoopHighFirst = "[E208] Check_LoopInXXI(4.p%02d)";
// The wide forms keep the two spaces before "cannot".
inline constexpr const char* kSelectorLoopWide = " Sentence(%d) of P%02d : selector key  cannot contain the LOOP command !";
inline constexpr const char* kIrretriggerLoopWide = " Sentence(%d) of P%02d : irretrigger key  cannot contain the LOOP command !";

// Range checks.
inline constexpr const char* kSharedSentence = " Sentence(%d) of P%02d : is a sentence of P%02d !";
inline constexpr const char* kUnusedSentence = " Sentence(%d) is NOT used !";
inline constexpr const char* kRangeH01Nodes = " System Error !   Check_SentenceRange_H01(1)";
inline constexpr const char* kRangeH01First = " System Error !   Check_SentenceRange_H01(4.p%02d)";
inline constexpr const char* kRangeH01Last = " System Error !   Check_SentenceRange_H01(5.p%02d)";
inline constexpr const char* kRangeH01Undefined = "undefined-sentence(%d) of P%02d ";
inline constexpr const char* kRangeT01Nodes = " System Error !   Check_SentenceRange_T01(1)";
inline constexpr const char* kRangeT01Negative = " System Error !   Check_SentenceRange_T01(4.p%02d)";
inline constexpr const char* kRangeT01Pin = " System Error !   Check_SentenceRange_T01(5.p%02d)";
// The only range text with a code in brackets, and it takes only the pin number.
inline constexpr const char* kRangeT01OutOfRange = "[E0705] Sentence is out of range : T01(5.p%02d)";
inline constexpr const char* kUndefinedLast = " undefined sentence(%d) of P%02d";
// Two sentence numbers mark the span, then the pin.
inline constexpr const char* kUndefinedSpan = " undefined sentence(%d)~(%d) of P%02d";
inline constexpr const char* kMaskRangeNodes = " System Error !   Check_H01_SentenceRange(1)";
inline constexpr const char* kMaskRangeFirst = "[E0316] System Error !   Check_SentenceRange(4.p%02d)";
inline constexpr const char* kMaskRangeLast = " System Error !   Check_SentenceRange(5.p%02d)";
inline constexpr const char* kMaskRangeHighNodes = " System Error !   Check_SentenceRange(6)";
inline constexpr const char* kMaskRangeHighFirst = " System Error !   Check_SentenceRange(4.p%02d)";
inline constexpr const char* kMaskRangeHighUndefined = " undefined Sentence(%d) of P%02d ";

// Step-type check; each message follows "[E" + its number + "] ".
inline constexpr const char* kStepTypeNodes = " System Error !   Check_SentenceRange_T01(1)";
// The n6v checker's form of the text above.
inline constexpr const char* kStepTypeNodesN6v = " System Error !   Check_T01_SentenceRange(1)";
inline constexpr const char* kGridNotFound = "grid not found : io";
inline constexpr const char* kOptionNotFound = "option not found : TgMode";
inline constexpr const char* kColumnNotFound = "BitItem not found : ";
inline constexpr const char* kListNotFound = "ListObj not found : ";
inline constexpr const char* kItemNotFound = "ListItem not found : ";
// The pin name fills %s, followed by the sentence number and then the step number.
inline constexpr const char* kNotOptionStep = "Selector Pin(%s) should contain option-type step : Sentence(%d).Step(%d)";
inline constexpr const char* kUnknownStep = " unknown step : ";
inline constexpr const char* kSelectorItem = "selector";

// The message numbers of the step-type check, four digits each, per checker.
struct TStepTypeNumbers {
    int GridNotFound;
    int OptionNotFound;
    int ColumnNotFound;
    int ListNotFound;
    int ItemNotFound;
    int NotCustomStep;
    int UnknownStep;
    int NotOptionStep;
};
// One number table each for the n6c, nw40 and n6v checkers, with the values in field order.
inline constexpr TStepTypeNumbers kStepTypeN6c{483, 492, 528, 537, 545, 607, 613, 619};
inline constexpr TStepTypeNumbers kStepTypeNw40{236, 245, 281, 290, 298, 360, 366, 372};
inline constexpr TStepTypeNumbers kStepTypeN6v{606, 615, 652, 661, 669, 731, 737, 743};

// Control-pin check: the interface lines that must be assigned, per control interface.
struct TInterfaceLine {
    int Interface;
    int Line;
    const char* Message;
};
// Counting the entries: interface 1 needs one line, 2 needs two, 3 needs three and 4 needs one.
inline constexpr TInterfaceLine kInterfaceLines[] = {
    {1, 1, "pin N1W.Rx is not assigned !"},
    {2, 1, "pin N2W.Data is not assigned !"},
    {2, 2, "pin N2W.CLK is not assigned !"},
    {3, 1, "pin N3W.Data is not assigned !"},
    {3, 2, "pin N3W.CLK is not assigned !"},
    {3, 3, "pin N3W.CSB is not assigned !"},
    {4, 1, "pin NPC.Rx is not assigned !"},
};
// The BUSY line is checked on its own, and kBusyNotAssigned is its message.
inline constexpr int BusyLine = 4;
inline constexpr const char* kBusyNotAssigned = "pin BUSY is not assigned !";

} // namespace RuleText
