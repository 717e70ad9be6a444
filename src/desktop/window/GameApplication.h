#pragma once
// The program's application object, with its fonts made ready on a worker
// from before it exists until just before it goes.

#include <QApplication>

#include "desktop/window/FontWarmUp.h"

class GameApplication {
public:
    // `argc` must outlive the object, as QApplication requires.
    GameApplication(int& argc, char** argv);
    // Waits for the font worker while the application still exists.
    ~GameApplication();
    GameApplication(const GameApplication&) = delete;
    GameApplication& operator=(const GameApplication&) = delete;

    QApplication& Application() { return application_; }

private:
    FontWarmUp fonts_;  // first: starts before the application connects to the display
    QApplication application_;
};
