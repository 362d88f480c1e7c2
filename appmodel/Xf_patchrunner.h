#pragma once

#include <string>

class TTreeStream;
class TXf_EventList;
struct TCateOptionItem;

// The statement interpreter's patch run of one action list on a project's option values;
// the interpreter keeps the tree as its target afterwards.
void RunPatchOnInterpreter(const std::string& actionList, TTreeStream& optionValues);
// Every load-time patch of a description, in list order, through the statement interpreter.
void RunLoadTimePatches(const TXf_EventList& events, TTreeStream& optionValues);
// A category option's post-select statements for the chosen value (a number text), run on
// that tree; the interpreter's target tree is put back afterwards. Raises tw::Error for a
// missing option or a value that is no number.
void Do_PostSelectEventList(TTreeStream& optionValues, const TCateOptionItem* item, const std::string& selectionText);
