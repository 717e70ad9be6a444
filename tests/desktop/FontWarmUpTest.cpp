// The font warm-up: the configuration is read on a worker at once, Qt's font
// list only once the application is up, and Finish() waits for both.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "desktop/window/FontWarmUp.h"

namespace {

// The steps as the worker ran them, with the thread they ran on.
struct Steps {
    std::mutex mutex;
    std::vector<std::string> ran;
    std::vector<std::thread::id> threads;
    FontWarmUp::Step Record(std::string name) {
        return [this, name] {
            std::lock_guard lock(mutex);
            ran.push_back(name);
            threads.push_back(std::this_thread::get_id());
        };
    }
};

TEST(FontWarmUp, FillsTheFontListOnAWorkerOnceTheApplicationIsUp) {
    Steps steps;
    FontWarmUp fonts(steps.Record("configuration"), steps.Record("font list"));
    fonts.ApplicationReady();
    fonts.ApplicationReady();  // a second call changes nothing
    fonts.Finish();
    EXPECT_EQ(steps.ran, (std::vector<std::string>{"configuration", "font list"}));
    for (const std::thread::id id : steps.threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST(FontWarmUp, NeverFillsTheFontListWhenTheApplicationNeverCameUp) {
    Steps steps;
    {
        FontWarmUp fonts(steps.Record("configuration"), steps.Record("font list"));
    }
    EXPECT_EQ(steps.ran, std::vector<std::string>{"configuration"});
}

// Finish() returns only once the font list is filled: the application may
// go right after it.
TEST(FontWarmUp, FinishWaitsForTheFontList) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> filled = false;
    FontWarmUp fonts([] {}, [&] {
        released.wait();
        filled = true;
    });
    fonts.ApplicationReady();
    std::atomic<bool> finished = false;
    std::thread finisher([&] {
        fonts.Finish();
        finished = true;
    });
    // Finish() cannot return while the list is still being filled; a
    // Finish() that does not wait has long returned after this pause.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(finished);
    release.set_value();
    finisher.join();
    EXPECT_TRUE(filled);
    fonts.Finish();  // again: nothing left to wait for
}

} // namespace
