#pragma once
// What the system tells of the user's languages. Windows keeps the display
// language the user chose apart from the regional format of dates and
// numbers, and Qt's system locale there follows the format only.

#include <QLocale>

struct SystemLocales {
    QLocale DisplayLanguage;  // the language of the system's own menus and dialogs
    QLocale RegionalFormat;   // dates and numbers
};

// Asked of the system; one file per system.
SystemLocales ReadSystemLocales();
