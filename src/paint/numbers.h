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

// The count a counted word's plural form is chosen by (tr's n), within an
// int whatever the count: the forms of both languages turn on its last two
// digits and on whether it is 1, which the result keeps.
int PluralCount(long long count);

} // namespace ormic
