#pragma once

#include <string>

class TTreeStream;
class TXf_EventList;

// The statement interpreter's patch run of one action list on a project's option values;
// the interpreter keeps the tree as its target afterwards.
void RunPatchOnInterpreter(const std::string& actionList, TTreeStream& optionValues);
// Every load-time patch of a description, in list order, through the statement interpreter.
void RunLoadTimePatches(const TXf_EventList& events, TTreeStream& optionValues);
