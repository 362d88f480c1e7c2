/*
 * Maps a chip id to its family with one switch; any unlisted id throws with the caller's own text.
 */
#include "core/Chipfamily.h"

#include "platform/Error.h"

TChipFamily ChipFamilyOf(TChipID chipId, std::string_view notReadyText)
{
    switch (chipId) {
    case 2300:
        return TChipFamily::N2;
    case 6001:
    case 6101:
    case 6102:
    case 6103:
    case 6201:
        return TChipFamily::N6;
    default:
        throw tw::Error(std::string(notReadyText));
    }
}
