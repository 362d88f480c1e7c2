#include "ui/Language.h"

std::string LanguageCodeOfLocale(std::string_view locale)
{
    if (!locale.starts_with("zh"))
        return "en";
    for (std::string_view traditional : {"zh_TW", "zh_HK", "zh_MO"}) {
        if (locale.starts_with(traditional))
            return "tw";
    }
    return "cn";
}

std::string LanguageNameOfCode(std::string_view code)
{
    if (code == "en")
        return "english";
    if (code == "tw")
        return "traditional_chinese";
    return code == "cn" ? "simplified_chinese" : "";
}
