#include "language/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <atomic>

namespace ormic {

namespace {

// The translators UseLanguage installs carry this name, so the next call
// finds and replaces them.
const QString TranslatorName = QStringLiteral("ormic-language");

// Read by whatever thread draws a picture or writes a number.
std::atomic<Language> Chosen = Language::Russian;

void Install(const QString &file, const QString &folder)
{
    auto *translator = new QTranslator(qApp);
    translator->setObjectName(TranslatorName);
    if (translator->load(file, folder))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

std::optional<Language> LanguageNamed(const QString &name)
{
    if (name == QLatin1String("ru"))
        return Language::Russian;
    if (name == QLatin1String("en"))
        return Language::English;
    return std::nullopt;
}

Language LanguageFor(const QStringList &uiLanguages)
{
    for (const QString &tag : uiLanguages) {
        const QString code = tag.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
        if (const auto language = LanguageNamed(code))
            return *language;
    }
    return Language::Russian;
}

std::optional<Language> ChooseLanguage(const QString &asked)
{
    if (!asked.isEmpty())
        return LanguageNamed(asked);
    return LanguageFor(QLocale::system().uiLanguages());
}

void UseLanguage(Language language)
{
    for (QTranslator *old : qApp->findChildren<QTranslator *>(TranslatorName, Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(old);
        delete old;
    }
    // Russian needs its own file too: the plural forms of counted words
    // ("1 ход", "2 хода", "5 ходов") are the translation's, never the source's.
    Chosen = language;
    const QString code = language == Language::English ? QStringLiteral("en") : QStringLiteral("ru");
    Install(QStringLiteral("ormic_") + code, QStringLiteral(":/i18n"));
    Install(QStringLiteral("qtbase_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

void InstallRussianPlurals()
{
    if (!qApp->findChild<QTranslator *>(TranslatorName, Qt::FindDirectChildrenOnly))
        Install(QStringLiteral("ormic_ru"), QStringLiteral(":/i18n"));
}

Language CurrentLanguage()
{
    return Chosen;
}

QLocale NumberLocale()
{
    static const QLocale russian(QLocale::Russian, QLocale::Russia);
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return CurrentLanguage() == Language::English ? english : russian;
}

} // namespace ormic
