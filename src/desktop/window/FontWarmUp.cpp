/*
 * A worker thread reads the font configuration at once, then blocks on a promise: true fills Qt's
 * font list, false skips it. The promise is set exactly once, by ApplicationReady or Finish.
 */
#include "desktop/window/FontWarmUp.h"

#include <QFontDatabase>
#include <QStringList>

#include "desktop/system/FontConfiguration.h"

FontWarmUp::FontWarmUp()
    : FontWarmUp(
          [] { ReadFontConfiguration(); },
          // Qt's font functions may be called from any thread.
          [] { QFontDatabase::families(); }) {}

FontWarmUp::FontWarmUp(Step readConfiguration, Step fillFontList)
    : thread_([ready = application_.get_future(), readConfiguration = std::move(readConfiguration),
               fillFontList = std::move(fillFontList)]() mutable {
          readConfiguration();
          if (ready.get()) fillFontList();
      }) {}

FontWarmUp::~FontWarmUp() {
    Finish();
}

void FontWarmUp::ApplicationReady() {
    // A promise set twice throws, so a second call does nothing.
    if (told_) return;
    told_ = true;
    application_.set_value(true);
}

void FontWarmUp::Finish() {
    if (!told_) {
        told_ = true;
        application_.set_value(false);
    }
    if (thread_.joinable()) thread_.join();
}
