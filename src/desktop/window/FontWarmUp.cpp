#include "desktop/window/FontWarmUp.h"

#include <QFontDatabase>
#include <QStringList>
#include <fontconfig/fontconfig.h>

FontWarmUp::FontWarmUp()
    : thread_([ready = application_.get_future()]() mutable {
          // Qt starts from the same process-wide configuration, so what is
          // read here is what it would have read itself.
          FcInit();
          // Qt's font functions may be called from any thread.
          if (ready.get()) QFontDatabase::families();
      }) {}

FontWarmUp::~FontWarmUp() {
    if (!told_) application_.set_value(false);
    thread_.join();
}

void FontWarmUp::ApplicationReady() {
    if (told_) return;
    told_ = true;
    application_.set_value(true);
}
