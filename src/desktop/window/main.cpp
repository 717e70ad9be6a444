#include <QCoreApplication>
#include <QPointer>

#include "desktop/devices/SdlSound.h"
#include "desktop/system/ProgramStart.h"
#include "desktop/window/CommandLine.h"
#include "desktop/window/GameApplication.h"
#include "desktop/window/MainWindow.h"
#include "desktop/window/PlayerLocale.h"
#include "desktop/window/QtTranslations.h"

namespace {

// --help, --version or a mistake, answered in the player's language
// without starting the window system.
int Answer(const CommandLine& command, int argc, char** argv) {
    QCoreApplication application(argc, argv);
    InstallTranslations(application, PlayerLocale(ReadSystemLocales()));
    switch (command.request) {
    case CommandLine::Request::Help: AnswerCommandLine(UsageText(), false); return 0;
    case CommandLine::Request::Version: AnswerCommandLine(VersionText(), false); return 0;
    default: AnswerCommandLine(MistakeText(command), true); return 2;
    }
}

} // namespace

int main(int argc, char** argv) {
    const CommandLine command = ReadCommandLine(ProgramArguments(argc, argv), StartFolder());
    if (command.request != CommandLine::Request::Play) return Answer(command, argc, argv);
    if (!command.savedGame.isEmpty()) MoveToGameFolder();

    GameApplication game(argc, argv);
    InstallTranslations(game.Application(), PlayerLocale(ReadSystemLocales()));

    SdlSound sound;
    QPointer<MainWindow> window = new MainWindow(sound);
    window->show();
    if (!command.savedGame.isEmpty()) {
        // Once the window is up and its own start messages are answered,
        // where a file that cannot be loaded is reported.
        window->AfterStartMessages([window, file = command.savedGame] {
            if (window) window->loadGameFile(file);
        });
    }
    const int result = game.Application().exec();
    delete window.data();  // still there when the loop ended before the close was handled
    return result;
}
