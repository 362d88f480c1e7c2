/*
 * Runs statement-interpreter work on a project's option-value tree. A plain patch run leaves the
 * tree as the interpreter's target, and the load-time patches of an event list each go through
 * that same plain run. A category option's post-select statements go through a scoped guard
 * instead. The guard installs the tree and puts the previous target back on exit, including when
 * the interpreter throws.
 */
#include "appmodel/Xf_patchrunner.h"

#include "appmodel/Xf_cate.h"
#include "appmodel/Xf_eventlist.h"
#include "core/Utilities.h"
#include "expr/Xmltree_utils.h"
#include "platform/Error.h"

namespace {

constexpr const char* kNullOption = "System Error ! { Do_PostSelectEventList, 1121}\n\n null option ";
constexpr const char* kInvalidSelection = "System Error ! { Do_PostSelectEventList, 1130}\n\ninvalid selection value ";

// Sets the interpreter's target tree for one run and puts the previous one back.
class TargetTreeSwap {
public:
    // The current target is saved before the new one is installed, and the destructor restores it,
    // so the swap holds for exactly the guard's lifetime.
    TargetTreeSwap(TXmlTree_Utils& utils, TTreeStream& tree) : utils_(utils), saved_(utils.Stream) { utils.Stream = &tree; }
    ~TargetTreeSwap() { utils_.Stream = saved_; }
    TargetTreeSwap(const TargetTreeSwap&) = delete;
    TargetTreeSwap& operator=(const TargetTreeSwap&) = delete;

private:
    TXmlTree_Utils& utils_;
    TTreeStream* saved_;
};

} // namespace

void RunPatchOnInterpreter(const std::string& actionList, TTreeStream& optionValues)
{
    TXmlTree_Utils& utils = XmlTreeUtils();
    // Unlike Do_PostSelectEventList, nothing restores the previous target here, so optionValues
    // stays the interpreter's target after the patch.
    utils.Stream = &optionValues;
    utils.Patch(actionList);
}

void RunLoadTimePatches(const TXf_EventList& events, TTreeStream& optionValues)
{
    events.RunPatches(optionValues, RunPatchOnInterpreter);
}

void Do_PostSelectEventList(TTreeStream& optionValues, const TCateOptionItem* item, const std::string& selectionText)
{
    if (item == nullptr)
        throw tw::Error(kNullOption);
    // An option without post-select statements returns before the selection text is parsed, so any
    // text is accepted in that case.
    if (item->postSelectEvent.empty())
        return;
    const std::int32_t value = ParseNumber(selectionText);
    // Only values of zero or more reach the interpreter.
    if (value < 0)
        throw tw::Error(kInvalidSelection);
    TXmlTree_Utils& utils = XmlTreeUtils();
    // The guard must outlive the interpreter call below; it puts the saved target back when it
    // leaves scope.
    const TargetTreeSwap swap(utils, optionValues);
    utils.Do_PosSelEvt_ListFrame(item->name, item->postSelectEvent, value);
}
