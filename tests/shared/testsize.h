#pragma once

#include <QtGlobal>

namespace ormic::testing {

// The sanitized stages of CI set ORMIC_TEST_SIZE=small: a sanitizer finds a
// fault by the code path, not by how often the path runs, so there the long
// tests take each path once and leave their statistical claims to the plain
// build.
inline bool SmallSizes()
{
    return qEnvironmentVariable("ORMIC_TEST_SIZE") == QLatin1String("small");
}

} // namespace ormic::testing
