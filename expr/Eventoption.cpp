/*
 * Scans items in order; the returned pointer is valid only while the list lives unchanged.
 */
#include "expr/Eventoption.h"

#include "platform/TextCase.h"

const TEventListItem* TEventList::FindItemByText(std::string_view text) const
{
    for (const TEventListItem& item : Items) {
        if (platform::SameTextIgnoreCase(item.Text, text))
            return &item;
    }
    return nullptr;
}
