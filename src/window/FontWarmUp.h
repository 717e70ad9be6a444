#pragma once
// The font configuration is read on a worker thread from the first moment
// of the program, while Qt connects to the display; otherwise the menu's
// first text would wait for it on the window's thread.

#include <thread>

class FontWarmUp {
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

private:
    std::thread thread_;
};
