/*
 * Maps locale names and language codes to the codes, book names and Qt catalogues the program
 * uses, and swaps Qt's own translator between them.
 */
#include "ui/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace {

// The catalogue of Qt's own texts, owned by the application and installed while one is loaded.
QTranslator& QtTranslator()
{
    // The application owns the translator; the QPointer turns null if the translator is deleted,
    // and a new one is made on the next call.
    static QPointer<QTranslator> translator;
    if (translator.isNull())
        translator = new QTranslator(QCoreApplication::instance());
    return *translator;
}

QString QtCatalogueOfCode(std::string_view code)
{
    if (code == "tw")
        return "qtbase_zh_TW";
    return code == "cn" ? "qtbase_zh_CN" : QString();
}

} // namespace

std::string LanguageCodeOfLocale(std::string_view locale)
{
    if (!locale.starts_with("zh"))
        return "en";
    // For example, zh_HK.UTF-8 gives tw and zh_SG gives cn.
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

void SelectQtLanguage(std::string_view code)
{
    QTranslator& translator = QtTranslator();
    // The old catalogue is removed first, so an unknown code or a failed load leaves Qt's English
    // in place.
    QCoreApplication::removeTranslator(&translator);
    const QString catalogue = QtCatalogueOfCode(code);
    if (!catalogue.isEmpty() && translator.load(catalogue, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
}
