/*
 * Stores help-context numbers as a dynamic property on objects and recaptions an object tree from
 * them. ApplyHelpContextTexts visits the root before its children, recursively. Caption sets text
 * only for actions, buttons and group boxes, so any other numbered object is passed over.
 */
#include "ui/HelpContext.h"

#include "core/Uniprofile.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QVariant>

namespace {

constexpr const char* HelpContextProperty = "helpContext";

void Caption(QObject* object, const QString& text)
{
    if (auto* action = qobject_cast<QAction*>(object))
        action->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(object))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(object))
        group->setTitle("  " + text + "  ");
}

} // namespace

void SetHelpContext(QObject* object, int number)
{
    object->setProperty(HelpContextProperty, number);
}

int HelpContextOf(const QObject* object)
{
    // An object never given a number yields 0, because an absent property converts to 0.
    return object->property(HelpContextProperty).toInt();
}

void ApplyHelpContextTexts(QObject* root, const std::function<std::string(int)>& textOf)
{
    const int number = HelpContextOf(root);
    if (number != 0) {
        const std::string text = textOf(number);
        if (!text.empty())
            Caption(root, QString::fromStdString(text));
    }
    for (QObject* child : root->children())
        ApplyHelpContextTexts(child, textOf);
}

void ApplyLanguagePackTexts(QObject* root)
{
    ApplyHelpContextTexts(root, [](int number) { return SysLanguagePack.Get(number); });
}
