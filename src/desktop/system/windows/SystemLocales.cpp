#include "desktop/system/SystemLocales.h"

#include <windows.h>

SystemLocales ReadSystemLocales() {
    const QLocale format = QLocale::system();
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    const LCID display = MAKELCID(::GetUserDefaultUILanguage(), SORT_DEFAULT);
    // A language Windows cannot name leaves the format's language.
    if (::LCIDToLocaleName(display, name, LOCALE_NAME_MAX_LENGTH, 0) <= 0) return {format, format};
    return {QLocale(QString::fromWCharArray(name)), format};
}
