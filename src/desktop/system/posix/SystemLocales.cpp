#include "desktop/system/SystemLocales.h"

// Qt reads the messages' locale here (LC_ALL, LC_MESSAGES, LANG) for the
// language, which is the display language.
SystemLocales ReadSystemLocales() {
    return {QLocale::system(), QLocale::system()};
}
