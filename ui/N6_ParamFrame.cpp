/*
 * Offers one button that, once confirmed, writes the description's default option values into the
 * option tree and reports the outcome. Before writing, it counts the log lines of every category
 * and grid. Afterwards it gathers the lines the write added, plus the description's own log in
 * full. Success is reported only when the write succeeded and no line was gathered; otherwise
 * every line is listed in an error box. The host must set OptionTree before a click.
 */
#include "ui/N6_ParamFrame.h"

#include "ui/Guard.h"
#include "ui/TwDialog.h"
#include "ui/UiServices.h"

#include "appmodel/Xf_app.h"
#include "core/Msgbook.h"
#include "platform/Error.h"

#include <QPushButton>

#include <algorithm>
#include <vector>

TN6_ParamFrame::TN6_ParamFrame(TXf_App& description, QWidget* parent) : QWidget(parent), description_(description)
{
    resize(585, 388);
    btnLoadDefault = new QPushButton("Load Default Settings ", this);
    btnLoadDefault->setGeometry(16, 16, 201, 81);
    btnLoadDefault->setAutoDefault(false);
    connect(btnLoadDefault, &QPushButton::clicked, this, [this] { Guarded([this] { btnLoadDefaultClick(); }); });
}

void TN6_ParamFrame::InitTexts()
{
    btnLoadDefault->setText(QStr(MsgText("ui.prgwin.load_default", "Load Default Settings")));
}

namespace {

// The log lines of the description and of each of its categories and grids, counted so that only
// the lines a later run adds can be told apart: the defaults writer logs into the members.
class TDescriptionLogs {
public:
    // Counts are taken in Visit order; NewLines relies on the same order to pair each log with its
    // count.
    explicit TDescriptionLogs(TXf_App& description) : description_(description) { Visit([this](const TLogFile& log) { counts_.push_back(log.Count()); }); }

    std::vector<std::string> NewLines()
    {
        // The description's own log is not counted, so all of its lines are taken, old ones
        // included.
        std::vector<std::string> lines(description_.Log().Lines());
        size_t index = 0;
        Visit([&](const TLogFile& log) {
            const int seen = index < counts_.size() ? counts_[index++] : 0;
            for (int i = std::min(seen, log.Count()); i < log.Count(); ++i)
                lines.push_back(log.Lines()[static_cast<size_t>(i)]);
        });
        return lines;
    }

private:
    template <class Each>
    void Visit(Each&& each)
    {
        // Categories come first and grids second, each in the order of its map.
        for (const auto& [name, category] : description_.Categories().GetCategories())
            each(category.Log());
        for (const auto& [name, grid] : description_.Grids().Grids)
            each(grid.Log);
    }

    TXf_App& description_;
    std::vector<int> counts_;
};

} // namespace

void TN6_ParamFrame::btnLoadDefaultClick()
{
    // Any answer other than Yes leaves the tree untouched.
    if (UiServices().Ask(QStr(MsgText("ask_for_load_default_options", "load default options ?"))) != TAnswer::Yes)
        return;
    if (OptionTree == nullptr)
        throw tw::Error("option values not ready : " + pageName_);
    // The snapshot must be taken before the write so that only the lines it logs are reported.
    TDescriptionLogs logs(description_);
    const bool loaded = description_.InitOptionValues(*OptionTree);
    const std::vector<std::string> lines = logs.NewLines();
    // A write that succeeds but logs even one line in a category or grid still ends in the error
    // box.
    if (loaded && lines.empty()) {
        UiServices().ShowInfo(QStr(MsgText("msg_default_options_loaded", "default settings are loaded !")));
        return;
    }
    std::string text = MsgText("msg_sys_error", "System Error !") + "\n\n";
    for (const std::string& line : lines)
        text += line + "\n";
    UiServices().ShowError(QStr(text));
}
