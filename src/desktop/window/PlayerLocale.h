#pragma once
// Which locale names the player's language.

#include <QLocale>

#include "desktop/system/SystemLocales.h"

// The game speaks the display language, whatever the regional format.
QLocale PlayerLocale(const SystemLocales& system);
