/*
 * Takes the display language entry from the system's locales, nothing more.
 */
#include "desktop/window/PlayerLocale.h"

QLocale PlayerLocale(const SystemLocales& system) {
    return system.DisplayLanguage;
}
