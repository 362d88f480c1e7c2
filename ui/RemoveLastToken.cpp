#include "ui/RemoveLastToken.h"

namespace {

// What the walk up the lines looks for: the token's '>', its '<', then the '>' before it.
enum class TSeek { TokenEnd, TokenStart, PreviousEnd };

} // namespace

QStringList RemoveLastToken(QStringList lines)
{
    TSeek seek = TSeek::TokenEnd;
    while (!lines.isEmpty()) {
        QString& line = lines.last();
        const int at = line.lastIndexOf(seek == TSeek::TokenStart ? '<' : '>');
        if (at < 0) {
            lines.removeLast();
            continue;
        }
        if (seek == TSeek::TokenStart) {
            line.truncate(at);
            seek = TSeek::PreviousEnd;
            continue;
        }
        line.truncate(at + 1);
        if (seek == TSeek::PreviousEnd)
            break;
        seek = TSeek::TokenStart;
    }
    return lines;
}
