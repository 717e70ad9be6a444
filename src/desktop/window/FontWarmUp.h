#pragma once
// Fonts are made ready on a worker thread from the first moment of the
// program: the font configuration while Qt connects to the display, then,
// once the application exists, Qt's list of fonts while the window is being
// built. Otherwise the menu's first text would wait for both on the
// window's thread.

#include <functional>
#include <future>
#include <thread>

class FontWarmUp {
public:
    using Step = std::function<void()>;

    // The two steps are the real ones unless a test hands in its own.
    FontWarmUp();
    FontWarmUp(Step readConfiguration, Step fillFontList);
    // Finishes if that has not been done yet.
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    // Call once the application object exists: the font list may be filled.
    void ApplicationReady();
    // Waits for the worker. Call while the application object still exists:
    // Qt's font list cannot be filled once it is gone.
    void Finish();

private:
    std::promise<bool> application_;  // true: the font list may be filled
    bool told_ = false;
    std::thread thread_;  // last: starts once the promise is in place
};
