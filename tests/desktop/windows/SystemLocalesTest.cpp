// What Windows tells of the player's languages: the display language from
// the user's interface language, the regional format as Qt reads it.
#include <gtest/gtest.h>

#include <windows.h>

#include "desktop/system/SystemLocales.h"

namespace {

TEST(SystemLocales, TheDisplayLanguageIsTheUsersInterfaceLanguage) {
    const SystemLocales system = ReadSystemLocales();
    EXPECT_EQ(system.RegionalFormat, QLocale::system());
    const LANGID display = ::GetUserDefaultUILanguage();
    EXPECT_EQ(system.DisplayLanguage.language() == QLocale::Chinese, PRIMARYLANGID(display) == LANG_CHINESE)
        << system.DisplayLanguage.name().toStdString() << " for language id " << display;
    EXPECT_EQ(system.DisplayLanguage.language() == QLocale::English, PRIMARYLANGID(display) == LANG_ENGLISH)
        << system.DisplayLanguage.name().toStdString() << " for language id " << display;
}

} // namespace
