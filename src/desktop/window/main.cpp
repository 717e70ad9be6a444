#include <QPointer>

#include "desktop/devices/SdlSound.h"
#include "desktop/window/GameApplication.h"
#include "desktop/window/MainWindow.h"
#include "desktop/window/PlayerLocale.h"
#include "desktop/window/QtTranslations.h"

int main(int argc, char** argv) {
    GameApplication game(argc, argv);
    InstallTranslations(game.Application(), PlayerLocale(ReadSystemLocales()));

    SdlSound sound;
    QPointer<MainWindow> window = new MainWindow(sound);
    window->show();
    const int result = game.Application().exec();
    delete window.data();  // still there when the loop ended before the close was handled
    return result;
}
