#pragma once
// Which locale names the player's language. Windows keeps the display
// language the user chose apart from the regional format of dates and
// numbers, and Qt's system locale there follows the format only.

#include <QLocale>

// What the system tells of the user's languages.
struct SystemLocales {
    QLocale DisplayLanguage;  // the language of the system's own menus and dialogs
    QLocale RegionalFormat;   // dates and numbers
};

// Asked of the system; one file per system.
SystemLocales ReadSystemLocales();

// The game speaks the display language, whatever the regional format.
QLocale PlayerLocale(const SystemLocales& system);
