/*
 * Finds a grid option by path and gives back one event view per option; the view is made on first
 * request and kept until Forget.
 */
#include "appmodel/Xf_eventgridtable.h"

#include "appmodel/Xf_gridtab.h"

TEventOption* TXf_EventGridTable::FindOptionByPath(std::string_view path)
{
    TGridOptionItem* option = grids_.FindOptionByPath(path);
    if (!option)
        return nullptr;
    std::unique_ptr<TXf_EventOption>& view = options_[option];
    if (!view)
        view = std::make_unique<TXf_EventOption>(*option);
    return view.get();
}
