/*
 * Edits the build rules in a working tree filled from the option description. FormCreate loads the
 * description once; each show rebuilds the tree from its defaults, overlays the values in the
 * profile and opens the rules category. The frame edits the working tree directly, so Cancel
 * leaves the profile untouched and the next show starts again from the description and the
 * profile.
 */
#include "ui/SysOptionForm.h"

#include "ui/Guard.h"
#include "ui/StoredValue.h"
#include "ui/SYS_OptionFrame.h"

#include "appmodel/Xf_app.h"
#include "core/Cfgprofile.h"
#include "core/Global.h"
#include "core/Msgbook.h"
#include "core/Treestream.h"
#include "platform/Error.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr const char* DescriptionPath = "Sys/xml/system.options.exm";
constexpr const char* RootId = "SystemOptions";
constexpr const char* RulesNode = "rules";
constexpr const char* RuleKeyPrefix = "system.rules.";
constexpr std::int32_t StoredZero = 255;
} // namespace

TSysOptionForm::TSysOptionForm(TXf_App& description, QWidget* parent)
    : TTwDialog(parent), description_(description), workTree_(std::make_unique<TTreeStream>())
{
    setWindowTitle("Tonewright Options");
    Panel_Options = new QWidget(this);
    Frame = new TSYS_OptionFrame(description_, Panel_Options);
    auto* frameLayout = new QVBoxLayout(Panel_Options);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(Frame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 3);
    layout->addWidget(Panel_Options, 1);
    layout->addLayout(ButtonRow(true));
    NoAutoDefaultButtons();
    resize(747, 444);
}

TSysOptionForm::~TSysOptionForm() = default;

void TSysOptionForm::FormCreate()
{
    loaded_ = description_.LoadFromFile(RootId, ProgramPath(DescriptionPath));
    if (!loaded_)
        ShowErrorBox("[X] System Error ! fail to load system.options.exm");
    // Runs even after a failed load, leaving an empty working tree for the frame.
    ResetWorkTree();
}

void TSysOptionForm::ResetWorkTree()
{
    // Cleared first so that values edited before a Cancel do not survive into the next show.
    workTree_->ClearChildren();
    if (loaded_)
        description_.InitOptionValues(*workTree_);
}

void TSysOptionForm::FormShow()
{
    // The tree must be rebuilt before the rules are overlaid and before the frame opens it, since
    // SwitchFrame hands the frame this tree.
    ResetWorkTree();
    LoadRulesFromProfile();
    SwitchFrame("System Options", "option", RulesNode);
    InitTexts();
}

void TSysOptionForm::InitTexts()
{
    setWindowTitle(BookText("sys_option", "Tonewright Options"));
    btnOK->setText(BookText("ui.ok", "OK"));
    btnCancel->setText(BookText("ui.cancel", "Cancel"));
    Frame->InitTexts();
}

void TSysOptionForm::SwitchFrame(const std::string&, const std::string& type, const std::string& id)
{
    if (type != "option")
        throw tw::Error("SwitchFrame(" + type + ") not ready !");
    Frame->OptionTree = workTree_.get();
    Frame->OpenCategory(id);
    Frame->OnOptionChanged = [this](QObject*) { After_OptionChanged(); };
}

void TSysOptionForm::After_OptionChanged()
{
    // Accepts only the LoadAppProgram event and raises for every other one, including a change
    // with no changed row, whose event is then empty.
    const std::string event = Frame->ChangedRow() == nullptr ? std::string() : Frame->ChangedRow()->Event;
    if (event != "LoadAppProgram")
        throw tw::Error("After_OptionChanged(" + event + ") not ready !");
}

void TSysOptionForm::LoadRulesFromProfile()
{
    // FindOrCreate gives an empty rules node when the description has none, and the loop then does
    // nothing.
    TTreeStream& rules = workTree_->FindOrCreate(RulesNode);
    for (int i = 0; i < rules.ChildCount(); ++i) {
        const std::string name = rules.ChildName(i);
        std::int32_t value = CfgProfile.GetInt(RuleKeyPrefix + name, -1);
        // The stored 255 is mapped back to 0 before the sign check, so a zero rule is loaded; -1,
        // the default for an absent key, keeps the description's value.
        if (value == StoredZero)
            value = 0;
        if (value >= 0)
            rules.SetInt(name, value);
    }
}

void TSysOptionForm::SaveRulesToProfile()
{
    TTreeStream& rules = workTree_->FindOrCreate(RulesNode);
    for (int i = 0; i < rules.ChildCount(); ++i) {
        const std::string name = rules.ChildName(i);
        // StoredInt accepts the decimal text that the list pages may leave; a value that is absent
        // or not a number gives -1 and is not written.
        const std::int32_t value = StoredInt(rules, name, -1);
        if (value < 0)
            continue;
        TVarItem& entry = CfgProfile[RuleKeyPrefix + name];
        entry.Text.clear();
        // A rule of 0 is written as 255 and a rule of 3 as 3; the text is cleared so the entry
        // holds only the number.
        entry.Number = value == 0 ? StoredZero : value;
    }
    CfgProfile.SaveToFile();
}

void TSysOptionForm::accept()
{
    // The dialog closes first; an exception while saving is then shown in the error box by the
    // guard, and the dialog does not reopen.
    TTwDialog::accept();
    Guarded([this] { SaveRulesToProfile(); });
}
