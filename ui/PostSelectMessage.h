#pragma once

#include <string>
#include <vector>

// What a "select" option's post_sel_msg asks for a chosen value. The message is entries cut at
// "|", each a value, a colon and an action; the action is a kind, a picture name and a text cut at
// ";" ("0:warning;pic0;Check wiring|1:no"). Pieces are not trimmed, so no blank may stand beside
// the colon.
struct TPostSelectMessage {
    // The entries and actions that break the format, in the order met.
    std::vector<std::string> FormatErrors;
    // True for a "warning" action of the chosen value.
    bool Warning = false;
    std::string Picture;
    std::string Text;

    static TPostSelectMessage Parse(const std::string& message, const std::string& selection);
};
