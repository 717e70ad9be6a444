// The shipped pictures and icons: sizes, edges, keys and colours.
#include <QImage>
#include <QSet>
#include <QString>
#include <gtest/gtest.h>

#include "desktop/devices/SpriteSet.h"

namespace {

TEST(SpriteSetTest, ListKnowsRolesSizesAndKeys) {
    SpriteSet list;
    // Prepare must succeed before the sprites are read.
    ASSERT_TRUE(list.Prepare());
    // Role index, resource path, size and key colour per sprite; the background has no key.
    const struct {
        int Index;
        const char* Source;
        int Width, Height;
        bool Keyed;
        QRgb Key;
    } expected[] = {{veltrix::PictureBody, ":/body.png", 25, 25, true, qRgb(0, 128, 0)},
                    {veltrix::PictureFood, ":/food.png", 25, 25, true, qRgb(255, 0, 0)},
                    {veltrix::PictureBackground, ":/background.png", 502, 576, false, 0}};
    for (const auto& e : expected) {
        const Sprite& item = list.SpriteFor(e.Index);
        EXPECT_EQ(item.Source, QString::fromLatin1(e.Source)) << e.Index;
        EXPECT_EQ(item.Width(), e.Width) << e.Index;
        EXPECT_EQ(item.Height(), e.Height) << e.Index;
        EXPECT_EQ(item.Keyed, e.Keyed) << e.Index;
        if (e.Keyed) {
            // Alpha bits are masked off, so only the colour is compared.
            EXPECT_EQ(item.KeyColour & RGB_MASK, e.Key & RGB_MASK) << e.Index;
        }
        // No key pixel anywhere, so every picture is opaque once prepared.
        EXPECT_TRUE(item.Opaque()) << e.Index;
        EXPECT_FALSE(item.Picture().hasAlphaChannel()) << e.Index;
    }
}

// Read on a worker while the window comes up, the pictures are the same as
// read in place; a picture without key pixels keeps one copy of its pixels.
TEST(SpriteSetTest, ReadInTheBackgroundAndHeldOnce) {
    // Read in place, as the reference the worker's result must match.
    SpriteSet inPlace;
    ASSERT_TRUE(inPlace.Prepare());
    SpriteSet list;
    list.LoadInBackground();
    // What the worker reads is what counts now: sources changed afterwards
    // are not read again.
    for (int i = 0; i < SpriteSet::Count; ++i) list.SpriteFor(i).Source = QStringLiteral(":/no-such-picture.png");
    // Can succeed only by using what the worker read, since every source now names a missing
    // picture.
    ASSERT_TRUE(list.Prepare());
    for (int i = 0; i < SpriteSet::Count; ++i) {
        EXPECT_EQ(list.SpriteFor(i).Prepared(), inPlace.SpriteFor(i).Prepared()) << i;
    }
    const Sprite& background = list.SpriteFor(veltrix::PictureBackground);
    // Same pixel buffer: the prepared image shares the picture's pixels rather than holding a
    // second copy.
    EXPECT_EQ(background.Prepared().constBits(), background.Picture().constBits());
}

TEST(SpriteSetTest, TilesHaveWhiteTopLeftAndBlackBottomRightEdges) {
    for (const char* name : {":/body.png", ":/food.png"}) {
        const QImage tile(QString::fromLatin1(name));
        ASSERT_EQ(tile.size(), QSize(25, 25)) << name;
        // Top row and left column up to 23; the corners (24,0) and (0,24), where a light and a
        // dark edge meet, are checked by neither loop.
        for (int i = 0; i < 24; ++i) {
            EXPECT_EQ(tile.pixel(i, 0) & RGB_MASK, 0xffffffu & RGB_MASK) << name << " top " << i;
            EXPECT_EQ(tile.pixel(0, i) & RGB_MASK, 0xffffffu & RGB_MASK) << name << " left " << i;
        }
        // Bottom row and right column from 1 to 24, including the corner (24,24).
        for (int i = 1; i < 25; ++i) {
            EXPECT_EQ(tile.pixel(i, 24) & RGB_MASK, 0u) << name << " bottom " << i;
            EXPECT_EQ(tile.pixel(24, i) & RGB_MASK, 0u) << name << " right " << i;
        }
    }
}

TEST(SpriteSetTest, TilesLookTheirPart) {
    // Average of the inside: the body light blue, the food a neutral grey.
    auto average = [](const QImage& tile) {
        long r = 0, g = 0, b = 0;
        // The inner 21 by 21 square from 2 to 22, skipping the two-pixel border; 21 × 21 = 441
        // pixels, hence the divisor.
        for (int y = 2; y < 23; ++y)
            for (int x = 2; x < 23; ++x) {
                const QRgb c = tile.pixel(x, y);
                r += qRed(c), g += qGreen(c), b += qBlue(c);
            }
        return std::array<long, 3>{r / 441, g / 441, b / 441};
    };
    const auto body = average(QImage(":/body.png"));
    EXPECT_GT(body[2], 180);
    // Blue must exceed red by more than 60.
    EXPECT_GT(body[2], body[0] + 60);
    const auto food = average(QImage(":/food.png"));
    // Red and blue within 20 of each other and green mid-range: grey rather than a tint.
    EXPECT_LT(std::abs(food[0] - food[2]), 20);
    EXPECT_GT(food[1], 90);
    EXPECT_LT(food[1], 200);
}

TEST(SpriteSetTest, IconsComeInEverySizeWithTransparentSurroundings) {
    for (const int size : {32, 48, 64, 128, 256}) {
        const QImage icon(QStringLiteral(":/icon-%1.png").arg(size));
        ASSERT_EQ(icon.size(), QSize(size, size)) << size;
        ASSERT_TRUE(icon.hasAlphaChannel()) << size;
        // Converted so every icon's alpha reads the same way whatever format the file loaded as.
        const QImage argb = icon.convertToFormat(QImage::Format_ARGB32);
        int clear = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                clear += qAlpha(argb.pixel(x, y)) == 0;
        // Between a tenth and a half of the pixels fully transparent: for 32 px, more than 102 and
        // fewer than 512 of 1024.
        EXPECT_GT(clear, size * size / 10) << size;
        EXPECT_LT(clear, size * size / 2) << size;
    }
}

TEST(SpriteSetTest, SmallIconUsesSixteenColoursWithOliveAndPurple) {
    // Converted so pixel() returns ARGB values comparable with qRgb.
    const QImage icon = QImage(":/icon-32.png").convertToFormat(QImage::Format_ARGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (qAlpha(icon.pixel(x, y)) != 0)
                colours.insert(icon.pixel(x, y));
    // At most 16 opaque colours, among them olive, purple and black.
    EXPECT_LE(colours.size(), 16);
    EXPECT_TRUE(colours.contains(qRgb(128, 128, 0)));
    EXPECT_TRUE(colours.contains(qRgb(128, 0, 128)));
    EXPECT_TRUE(colours.contains(qRgb(0, 0, 0)));
}

} // namespace
