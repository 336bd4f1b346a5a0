/*
 * Formats numbers in the chosen language's locale, percentages through the same path, and shrinks
 * counts for choosing plural forms.
 */
#include "paint/numbers.h"

#include "language/language.h"

namespace ormic {

QString Number(double value, int decimals)
{
    return NumberLocale().toString(value, 'f', decimals);
}

QString Percent(double fraction, int decimals)
{
    // "62,5 %" in Russian, "62.5%" in English.
    const QString sign = CurrentLanguage() == Language::English ? QStringLiteral("%") : QStringLiteral("\u00A0%");
    return Number(100.0 * fraction, decimals) + sign;
}

int PluralCount(long long count)
{
    const long long n = count < 0 ? -count : count;
    // 1234 gives 134, and 101 stays 101 instead of becoming 1.
    return static_cast<int>(n < 100 ? n : 100 + n % 100);
}

} // namespace ormic
