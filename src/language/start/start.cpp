// Installs Russian, the language spoken before any choice, when any
// application starts. It is built with the translations' own objects, which
// every program and test linking the language library gets whether or not
// it calls into it: without this, a counted word drawn before a choice would
// have no plural forms.
#include "language/language.h"

#include <QCoreApplication>

static void SpeakRussianFromTheStart()
{
    ormic::InstallRussianPlurals();
}

Q_COREAPP_STARTUP_FUNCTION(SpeakRussianFromTheStart)
