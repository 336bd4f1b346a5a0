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

QString Plural(long long count, const QString &one, const QString &few, const QString &many)
{
    const long long n = count < 0 ? -count : count;
    if (n % 10 == 1 && n % 100 != 11)
        return one;
    if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14))
        return few;
    return many;
}

QString Counted(long long count, const QString &one, const QString &few, const QString &many)
{
    return Number(static_cast<double>(count)) + QLatin1Char(' ') + Plural(count, one, few, many);
}

} // namespace ormic
