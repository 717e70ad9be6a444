#include <QApplication>
#include <QLocale>
#include <QPointer>

#include "desktop/devices/SdlSound.h"
#include "desktop/window/FontWarmUp.h"
#include "desktop/window/MainWindow.h"
#include "desktop/window/QtTranslations.h"

int main(int argc, char** argv) {
    FontWarmUp fonts;
    // Whole-number scale factors only: 1.25 would give tiles of uneven widths.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    QApplication app(argc, argv);
    fonts.ApplicationReady();
    QApplication::setApplicationName(QStringLiteral("Veltrix"));
    // Ties the windows to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.veltrix_game.Veltrix"));
    InstallQtTranslations(app, QLocale::system());

    SdlSound sound;
    QPointer<MainWindow> form = new MainWindow(sound);
    form->show();
    const int result = app.exec();
    delete form.data();  // still there when the loop ended before the close was handled
    return result;
}
