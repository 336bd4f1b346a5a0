#pragma once

#include <QString>

// Numbers and counted words as everything the program shows writes them:
// the one place that knows the reader's language.
namespace ormic {

// As the chosen language writes numbers: "62,5", "1 200" (a no-break
// space) in Russian, "62.5", "1,200" in English.
QString Number(double value, int decimals = 0);

// A fraction as a percentage: "62,5 %".
QString Percent(double fraction, int decimals = 1);

// The Russian word form that goes with a count: Plural(3, "ход", "хода",
// "ходов") is "хода".
QString Plural(long long count, const QString &one, const QString &few, const QString &many);

// A count and its word: "1 200 прогонов".
QString Counted(long long count, const QString &one, const QString &few, const QString &many);

} // namespace ormic
