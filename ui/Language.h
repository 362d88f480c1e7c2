#pragma once

#include <string>
#include <string_view>

// The language code of a locale name such as LANG: "tw" for zh_TW, zh_HK and zh_MO, "cn" for
// any other Chinese locale, "en" for everything else.
std::string LanguageCodeOfLocale(std::string_view locale);
// The books' name of a language code ("en", "tw", "cn"); empty for any other code.
std::string LanguageNameOfCode(std::string_view code);
// Qt's own texts (file dialogs, standard buttons) in the language of the code, from Qt's
// translation folder: Chinese for "tw" and "cn", Qt's English for any other code or when the
// catalogue is missing.
void SelectQtLanguage(std::string_view code);
