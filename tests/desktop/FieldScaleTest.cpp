// Where the field goes in full screen: the largest whole scale that fits the
// area in device pixels, centred.
#include <QRect>
#include <QSize>
#include <gtest/gtest.h>

#include "QtPrinting.h"
#include "desktop/devices/FieldScale.h"

namespace {

struct PlaceCase {
    QSize Area;  // logical pixels below the menu bar
    qreal Ratio;
    int Scale;
    QRect Device;
};

class FieldPlacement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(FieldPlacement, LargestWholeScaleThatFitsCentred) {
    const PlaceCase c = GetParam();
    const FieldPlace place = PlaceField(c.Area, c.Ratio, {502, 576});
    EXPECT_EQ(place.Scale, c.Scale);
    EXPECT_EQ(place.Device, c.Device);
}

INSTANTIATE_TEST_SUITE_P(
    FullScreen, FieldPlacement,
    ::testing::Values(
        // 1920 x 1080 and 2560 x 1440 screens under a 20-pixel menu bar.
        PlaceCase{{1920, 1060}, 1.0, 1, {709, 242, 502, 576}},
        PlaceCase{{2560, 1420}, 1.0, 2, {778, 134, 1004, 1152}},
        // The display's own scale counts: the same screen at ratio 2 and 1.5.
        PlaceCase{{1280, 700}, 2.0, 2, {778, 124, 1004, 1152}},
        PlaceCase{{1280, 700}, 1.5, 1, {709, 237, 502, 576}},
        // A part-pixel at the edge is not the area's: 2133 x 1252 device pixels.
        PlaceCase{{1707, 1002}, 1.25, 2, {564, 50, 1004, 1152}},
        // The height decides on a wide screen, the width on a tall one.
        PlaceCase{{3840, 2100}, 1.0, 3, {1167, 186, 1506, 1728}},
        PlaceCase{{1003, 1152}, 1.0, 1, {250, 288, 502, 576}},
        PlaceCase{{1004, 1152}, 1.0, 2, {0, 0, 1004, 1152}},
        // Smaller than the field: whole pixels still, its middle shown.
        PlaceCase{{800, 575}, 1.0, 1, {149, 0, 502, 576}},
        PlaceCase{{400, 300}, 1.0, 1, {-51, -138, 502, 576}}));

} // namespace
