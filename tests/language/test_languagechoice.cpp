/*
 * Checks how the program settles on English or Russian: by an exact name, by an ordered list of
 * locale codes, and by a name the user asked for. The table-driven tests carry languages as plain
 * ints, so that -1 can stand for no match. The last test looks for translators among the children
 * of the application object, so the main macro has to be one that creates it.
 */
#include "language/language.h"

#include <QCoreApplication>
#include <QTest>
#include <QTranslator>

using ormic::Language;

class TestLanguageChoice : public QObject {
    Q_OBJECT

private slots:
    void named_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("language");  // -1: none
        QTest::newRow("ru") << "ru" << int(Language::Russian);
        QTest::newRow("en") << "en" << int(Language::English);
        QTest::newRow("capitals are not a name") << "EN" << -1;
        QTest::newRow("a region is not a name") << "en_US" << -1;
        QTest::newRow("another language") << "de" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void named()
    {
        QFETCH(QString, name);
        QFETCH(int, language);
        const auto found = ormic::LanguageNamed(name);
        // No language found becomes -1, so a name wrongly accepted and a name wrongly refused both
        // fail in this one comparison.
        QCOMPARE(found ? int(*found) : -1, language);
    }

    void forLocale_data()
    {
        QTest::addColumn<QStringList>("uiLanguages");
        QTest::addColumn<int>("language");
        QTest::newRow("English, with region") << QStringList{"en-US", "en"} << int(Language::English);
        QTest::newRow("British underscore") << QStringList{"en_GB"} << int(Language::English);
        QTest::newRow("Russian") << QStringList{"ru-RU", "ru"} << int(Language::Russian);
        QTest::newRow("the C locale") << QStringList{"C"} << int(Language::Russian);
        QTest::newRow("nothing") << QStringList{} << int(Language::Russian);
        QTest::newRow("German only") << QStringList{"de-DE", "de"} << int(Language::Russian);
        // The list is searched in order: both German codes are passed over and en-US, third,
        // decides. Russian is the fallback once the whole list has failed, as in the three rows
        // above.
        QTest::newRow("German, then English") << QStringList{"de-DE", "de", "en-US"} << int(Language::English);
        QTest::newRow("Russian before English") << QStringList{"ru", "en"} << int(Language::Russian);
        QTest::newRow("English before Russian") << QStringList{"en", "ru"} << int(Language::English);
        // Cut to its first two letters, "eng" would give English. It has to match nothing, which
        // leaves the Russian fallback.
        QTest::newRow("a longer code that starts alike") << QStringList{"eng", "rus"} << int(Language::Russian);
    }
    void forLocale()
    {
        QFETCH(QStringList, uiLanguages);
        QFETCH(int, language);
        QCOMPARE(int(ormic::LanguageFor(uiLanguages)), language);
    }

    // An asked name that is unknown gives no language at all; it does not drop to Russian as an
    // unmatched locale list does.
    void askedWinsOverTheLocale()
    {
        QCOMPARE(ormic::ChooseLanguage(QStringLiteral("en")), Language::English);
        QCOMPARE(ormic::ChooseLanguage(QStringLiteral("ru")), Language::Russian);
        QVERIFY(!ormic::ChooseLanguage(QStringLiteral("fr")));
    }

    // Each choice replaces the last: switching back and forth leaves one
    // translation of Ormic's and one of Qt's, those of the last choice.
    void choosingAgainReplaces()
    {
        // Going back to English shows leftovers from both earlier passes: if nothing were removed,
        // the count would run 2, 4, 6.
        for (const Language language : {Language::English, Language::Russian, Language::English}) {
            ormic::UseLanguage(language);
            const auto translators = qApp->findChildren<QTranslator *>(QString(), Qt::FindDirectChildrenOnly);
            QCOMPARE(translators.size(), 2);
            const QString code = language == Language::English ? "en" : "ru";
            QStringList languages;
            for (const QTranslator *t : translators)
                languages << t->language();
            QVERIFY2(languages.contains(code), qPrintable(languages.join(',')));
            // The order of the two children is not relied on, so either one may hold Ormic's own
            // file.
            QVERIFY2(translators[0]->filePath().contains("ormic_" + code)
                         || translators[1]->filePath().contains("ormic_" + code),
                     "Ormic's own translation, built into the program, is loaded");
        }
    }
};

QTEST_GUILESS_MAIN(TestLanguageChoice)
#include "test_languagechoice.moc"
