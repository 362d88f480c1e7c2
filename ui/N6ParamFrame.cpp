/*
 * Shows a page with one button that, once the user confirms, resets the values under OptionTree to
 * the description's defaults through InitOptionValues. It then reports either success or the
 * description's log lines.
 */
#include "ui/N6ParamFrame.h"

#include "ui/Guard.h"
#include "ui/TwDialog.h"
#include "ui/UiServices.h"

#include "appmodel/Xf_app.h"
#include "core/Msgbook.h"
#include "platform/Error.h"

#include <QPushButton>

N6ParamFrame::N6ParamFrame(TXf_App& description, QWidget* parent) : QWidget(parent), description_(description)
{
    resize(585, 388);
    btnLoadDefault = new QPushButton("Load Default Settings ", this);
    btnLoadDefault->setGeometry(16, 16, 201, 81);
    btnLoadDefault->setAutoDefault(false);
    // The handler runs inside Guarded because it throws tw::Error when OptionTree is unset.
    connect(btnLoadDefault, &QPushButton::clicked, this, [this] { Guarded([this] { btnLoadDefaultClick(); }); });
}

void N6ParamFrame::InitTexts()
{
    btnLoadDefault->setText(QStr(MsgText("ui.prgwin.load_default", "Load Default Settings")));
}

void N6ParamFrame::btnLoadDefaultClick()
{
    if (UiServices().Ask(QStr(MsgText("ask_for_load_default_options", "load default options ?"))) != TAnswer::Yes)
        return;
    // Checked only after the question, so a frame without OptionTree fails only once the user
    // answers yes.
    if (OptionTree == nullptr)
        throw tw::Error("option values not ready : " + pageName_);
    if (description_.InitOptionValues(*OptionTree)) {
        UiServices().ShowInfo(QStr(MsgText("msg_default_options_loaded", "default settings are loaded !")));
        return;
    }
    // On failure the message is a fixed heading, a blank line, then each log line of the
    // description on its own line.
    std::string text = MsgText("msg_sys_error", "System Error !") + "\n\n";
    for (const std::string& line : description_.Log().Lines())
        text += line + "\n";
    UiServices().ShowError(QStr(text));
}
