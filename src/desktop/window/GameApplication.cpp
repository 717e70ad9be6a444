#include "desktop/window/GameApplication.h"

#include <QGuiApplication>

namespace {

// Runs before the application object is made, which reads the policy.
int& BeforeApplication(int& argc) {
    // Whole-number scale factors only: 1.25 would give tiles of uneven widths.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    return argc;
}

} // namespace

GameApplication::GameApplication(int& argc, char** argv) : application_(BeforeApplication(argc), argv) {
    fonts_.ApplicationReady();
    QApplication::setApplicationName(QStringLiteral("Veltrix"));
    // Ties the windows to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.veltrix_game.Veltrix"));
}

GameApplication::~GameApplication() {
    // The members go after this body: the application is still there.
    fonts_.Finish();
}
