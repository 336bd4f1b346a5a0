#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

namespace ormic {

// The languages Ormic speaks. Its texts are written in Russian; English
// comes from the translation the build compiles into the program.
enum class Language { Russian, English };

// The language a --language value names ("ru" or "en"), or none.
std::optional<Language> LanguageNamed(const QString &name);

// The first of the user's languages, most wanted first as
// QLocale::uiLanguages lists them ("en-US", "ru"), that Ormic speaks;
// Russian when none is.
Language LanguageFor(const QStringList &uiLanguages);

// The language asked for (a --language value), or when none is asked, the
// one of the system's locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG). None
// when the request names no language Ormic speaks.
std::optional<Language> ChooseLanguage(const QString &asked);

// What --language says in a program's help.
inline constexpr const char *LanguageOptionHelp =
    "language of the texts: ru or en (default: from the locale, Russian unless it is English)";

// Makes the running application's texts, and the texts of Qt's own dialogs
// and buttons, speak `language`, replacing what an earlier call chose. Call
// once the application exists.
void UseLanguage(Language language);

// Installs Ormic's Russian translation, which holds the plural forms of its
// counted words, unless a language was chosen already; every application
// does this as it starts (start/start.cpp).
void InstallRussianPlurals();

// The language UseLanguage chose last; Russian before any choice.
Language CurrentLanguage();

// How numbers are written in the chosen language: "1 234,5" in Russian,
// "1,234.5" in English.
QLocale NumberLocale();

} // namespace ormic
