// Prints the language the game would speak on this system: "Chinese" or
// "English". Wine takes the user's languages from LC_MESSAGES.
#include <cstdio>

#include "desktop/window/PlayerLocale.h"
#include "desktop/window/QtTranslations.h"

int main() {
    const bool chinese = LanguageFor(PlayerLocale(ReadSystemLocales())) == GameLanguage::Chinese;
    std::puts(chinese ? "Chinese" : "English");
    return 0;
}
