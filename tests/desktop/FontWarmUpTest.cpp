// The font warm-up ends with the program whether or not the application
// came up, and leaves Qt's font list filled when it did.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QStringList>

#include "desktop/window/FontWarmUp.h"

namespace {

TEST(FontWarmUp, EndsWhenTheApplicationNeverCameUp) {
    FontWarmUp fonts;
}

TEST(FontWarmUp, FillsQtsFontListOnceTheApplicationIsUp) {
    {
        FontWarmUp fonts;
        fonts.ApplicationReady();
        fonts.ApplicationReady();  // a second call changes nothing
    }
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
}

} // namespace
