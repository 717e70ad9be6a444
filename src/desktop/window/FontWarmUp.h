#pragma once
// Fonts are made ready on a worker thread from the first moment of the
// program: the font configuration while Qt connects to the display, then,
// once the application exists, Qt's list of fonts while the window is being
// built. Otherwise the menu's first text would wait for both on the
// window's thread.

#include <future>
#include <thread>

class FontWarmUp {
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    // Call once the application object exists.
    void ApplicationReady();

private:
    std::promise<bool> application_;  // true: Qt's list may be filled
    bool told_ = false;
    std::thread thread_;  // last: starts once the promise is in place
};
