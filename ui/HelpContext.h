#pragma once

#include <functional>
#include <string>

class QObject;

// Captions by number: actions, buttons and group boxes carry a help-context number that keys
// their text in the language pack.
void SetHelpContext(QObject* object, int number);
int HelpContextOf(const QObject* object);

// Walks the object tree depth first, children in creation order, and captions each numbered
// action, button and group box with textOf(number); group boxes get two blanks on each side.
// Number 0 or an empty text leaves the caption as it is.
void ApplyHelpContextTexts(QObject* root, const std::function<std::string(int)>& textOf);
// The same with the texts of the language pack.
void ApplyLanguagePackTexts(QObject* root);
