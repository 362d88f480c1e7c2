#include "appmodel/Xf_patchrunner.h"

#include "appmodel/Xf_eventlist.h"
#include "expr/Xmltree_utils.h"

void RunPatchOnInterpreter(const std::string& actionList, TTreeStream& optionValues)
{
    TXmlTree_Utils& utils = XmlTreeUtils();
    utils.Stream = &optionValues;
    utils.Patch(actionList);
}

void RunLoadTimePatches(const TXf_EventList& events, TTreeStream& optionValues)
{
    events.RunPatches(optionValues, RunPatchOnInterpreter);
}
