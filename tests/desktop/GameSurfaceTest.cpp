// The drawing surface: clipping, key colours, fills, text, flip and repaint.
#include <QColor>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QTest>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <climits>
#include <random>
#include <gtest/gtest.h>

#include "desktop/devices/GameSurface.h"
#include "desktop/devices/SpriteSet.h"

namespace {

constexpr int W = GameSurface::SurfaceWidth;
constexpr int H = GameSurface::SurfaceHeight;

// Pixels that differ between two same-sized images.
int Differences(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += (a.pixel(x, y) & RGB_MASK) != (b.pixel(x, y) & RGB_MASK);
    return count;
}

QImage Solid(QRgb colour) {
    QImage image(W, H, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// What drawing `picture` at (x, y) onto `base` must give, worked out pixel
// by pixel in wide arithmetic; `key` pixels are left alone when keyed.
QImage Expected(QImage base, const QImage& picture, std::int64_t x, std::int64_t y, bool keyed, QRgb key) {
    for (int py = 0; py < H; ++py)
        for (int px = 0; px < W; ++px) {
            const std::int64_t sx = px - x, sy = py - y;
            if (sx < 0 || sy < 0 || sx >= picture.width() || sy >= picture.height())
                continue;
            const QRgb c = picture.pixel(static_cast<int>(sx), static_cast<int>(sy));
            if (keyed && (c & RGB_MASK) == (key & RGB_MASK))
                continue;
            base.setPixel(px, py, c);
        }
    return base;
}

class GameSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(surface.Initialize());
        body = QImage(":/body.png").convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(body.isNull());
    }
    GameSurface surface;
    QImage body;
};

struct ClipCase {
    std::int32_t X, Y;
    int ChangedPixels;
};

class DrawClipping : public GameSurfaceTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(DrawClipping, TileCoversExactlyItsVisiblePart) {
    const auto c = GetParam();
    // Magenta is in no tile, so every covered pixel shows as changed.
    const QRgb magenta = qRgb(255, 0, 255);
    surface.Fill(0xFF00FF);
    surface.Draw(veltrix::PictureBody, c.X, c.Y, 0);
    const QImage result = surface.BackBuffer().copy();
    const QImage expected = Expected(Solid(magenta), body, c.X, c.Y, false, 0);
    EXPECT_EQ(Differences(result, expected), 0);
    EXPECT_EQ(Differences(result, Solid(magenta)), c.ChangedPixels);
}

INSTANTIATE_TEST_SUITE_P(
    Draw, DrawClipping,
    ::testing::Values(ClipCase{0, 0, 625}, ClipCase{475, 550, 625}, ClipCase{500, 0, 50}, ClipCase{0, 575, 25},
                      ClipCase{500, 575, 2}, ClipCase{-24, -24, 1}, ClipCase{-25, 0, 0}, ClipCase{0, -25, 0},
                      ClipCase{502, 0, 0}, ClipCase{0, 576, 0}, ClipCase{1000, 1000, 0},
                      ClipCase{INT32_MAX, INT32_MAX, 0}, ClipCase{INT32_MAX - 10, 0, 0},
                      ClipCase{INT32_MIN, INT32_MIN, 0}, ClipCase{INT32_MIN, 100, 0},
                      ClipCase{100, INT32_MAX, 0}, ClipCase{-20, INT32_MIN + 5, 0}));

TEST_F(GameSurfaceTest, RealTilesCoverTheirWholeCell) {
    // Filled with each tile's key colour: any hole would keep it.
    const struct {
        int Index;
        QRgb Key;
        std::uint32_t KeyRef;
    } tiles[] = {{veltrix::PictureBody, qRgb(0, 128, 0), 0x008000}, {veltrix::PictureFood, qRgb(255, 0, 0), 0x0000FF}};
    for (const auto& t : tiles) {
        surface.Fill(t.KeyRef);
        surface.Draw(t.Index, 100, 200, 0);
        const QImage& back = surface.BackBuffer();
        for (int y = 200; y < 225; ++y)
            for (int x = 100; x < 125; ++x)
                ASSERT_NE(back.pixel(x, y) & RGB_MASK, t.Key & RGB_MASK) << t.Index << " at " << x << "," << y;
        EXPECT_EQ(back.pixel(99, 200) & RGB_MASK, t.Key & RGB_MASK);
        EXPECT_EQ(back.pixel(125, 224) & RGB_MASK, t.Key & RGB_MASK);
    }
}

TEST_F(GameSurfaceTest, FillTakesTheColourReferenceOrder) {
    // 0x00BBGGRR: 255 is pure red.
    const struct {
        std::uint32_t Ref;
        QRgb Colour;
    } cases[] = {{0, qRgb(0, 0, 0)}, {255, qRgb(255, 0, 0)}, {0xFF0000, qRgb(0, 0, 255)}, {0x123456, qRgb(0x56, 0x34, 0x12)}};
    for (const auto& c : cases) {
        surface.Draw(veltrix::PictureBackground, 0, 0, 0);
        surface.Fill(c.Ref);
        EXPECT_EQ(Differences(surface.BackBuffer(), Solid(c.Colour)), 0) << std::hex << c.Ref;
    }
}

TEST_F(GameSurfaceTest, FrameMatchesPlainPaintingInDrawingOrder) {
    // The sequences the game issues: a normal frame, a level advance (second
    // fill before the food) and a frame without background.
    const QImage background = QImage(":/background.png").convertToFormat(QImage::Format_RGB32);
    const QImage food = QImage(":/food.png").convertToFormat(QImage::Format_RGB32);
    QImage normal = background.copy();
    {
        QPainter p(&normal);
        for (int i = 0; i < 30; ++i)
            p.drawImage(25 * (i % 20), 25 * (i / 20) + 300, body);
        p.drawImage(250, 100, food);
    }
    surface.Fill(0);
    surface.Draw(veltrix::PictureBackground, 0, 0, 0);
    for (int i = 0; i < 30; ++i)
        surface.Draw(veltrix::PictureBody, 25 * (i % 20), 25 * (i / 20) + 300, 0);
    surface.Draw(veltrix::PictureFood, 250, 100, 0);
    EXPECT_EQ(Differences(surface.BackBuffer(), normal), 0);

    surface.Fill(0);
    surface.Draw(veltrix::PictureBackground, 0, 0, 0);
    surface.Draw(veltrix::PictureBody, 0, 0, 0);
    surface.Fill(0);
    surface.Draw(veltrix::PictureFood, 250, 100, 0);
    EXPECT_EQ(Differences(surface.BackBuffer(), Expected(Solid(qRgb(0, 0, 0)), food, 250, 100, false, 0)), 0);

    // A background drawn off its origin must not swallow the fill.
    surface.Fill(0);
    surface.Draw(veltrix::PictureBackground, 10, 0, 0);
    EXPECT_EQ(Differences(surface.BackBuffer(), Expected(Solid(qRgb(0, 0, 0)), background, 10, 0, false, 0)), 0);
}

TEST_F(GameSurfaceTest, OtherPatternsAndIndicesDrawNothing) {
    surface.Fill(0);
    surface.Draw(veltrix::PictureBody, 0, 0, 1);
    surface.Draw(3, 0, 0, 0);
    surface.Draw(-1, 0, 0, 0);
    EXPECT_EQ(Differences(surface.BackBuffer(), Solid(qRgb(0, 0, 0))), 0);
}

TEST_F(GameSurfaceTest, BlackFromTheStartOnBothBuffers) {
    EXPECT_EQ(Differences(surface.BackBuffer(), Solid(qRgb(0, 0, 0))), 0);
    EXPECT_EQ(Differences(surface.FrontBuffer(), Solid(qRgb(0, 0, 0))), 0);
    surface.resize(W, H);
    const QImage shown = surface.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(Differences(shown, Solid(qRgb(0, 0, 0))), 0);
}

TEST_F(GameSurfaceTest, RepaintShowsTheLastFlippedFrameNotTheBackBuffer) {
    surface.resize(W, H);
    surface.Fill(0);
    surface.Draw(veltrix::PictureBackground, 0, 0, 0);
    surface.Draw(veltrix::PictureFood, 50, 50, 0);
    surface.Flip();
    const QImage flipped = surface.BackBuffer().copy();
    EXPECT_EQ(Differences(surface.FrontBuffer(), flipped), 0);

    // Compose half a new frame without flipping: repaints must not show it.
    surface.Fill(0x00FFFF);
    surface.Draw(veltrix::PictureBody, 200, 200, 0);
    for (int i = 0; i < 2; ++i) {
        const QImage shown = surface.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(Differences(shown, flipped), 0);
    }
    EXPECT_EQ(Differences(surface.FrontBuffer(), flipped), 0);
}

// Records the parts of the widget that get repainted.
class PaintRecorder : public QObject {
public:
    QRegion painted;
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
            ++paints;
        }
        return false;
    }
};

// The start position of a new game, moved `steps` cells up.
void ComposeStartFrame(GameSurface& surface, int steps) {
    surface.Fill(0);
    surface.Draw(veltrix::PictureBackground, 0, 0, 0);
    for (int i = 1; i <= 5; ++i)
        surface.Draw(veltrix::PictureBody, 100, 375 + 25 * i - 25 * steps, 0);
    surface.Draw(veltrix::PictureFood, 250, 350, 0);
}

TEST_F(GameSurfaceTest, AFlipRepaintsOnlyTheCellsThatChanged) {
    surface.resize(W, H);
    surface.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface));
    ComposeStartFrame(surface, 0);
    surface.Flip();
    QCoreApplication::processEvents();

    PaintRecorder recorder;
    surface.installEventFilter(&recorder);
    // One step up: the new head cell and the vacated tail cell change.
    ComposeStartFrame(surface, 1);
    surface.Flip();
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.painted, QRegion(100, 375, 25, 25) + QRegion(100, 500, 25, 25));
    EXPECT_EQ(Differences(surface.FrontBuffer(), surface.BackBuffer()), 0);

    // The same frame again: nothing to repaint.
    recorder.painted = QRegion();
    recorder.paints = 0;
    ComposeStartFrame(surface, 1);
    surface.Flip();
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.paints, 0);

    // A repaint from the window system still shows the whole last frame.
    const QImage shown = surface.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(Differences(shown, surface.BackBuffer()), 0);
    surface.removeEventFilter(&recorder);
}

// Frames after frames as a game draws them, with off-grid tiles, keyed
// tiles, fills and text mixed in: every flipped frame is what plain painting
// of the same steps gives, however little of it the surface redrew.
TEST_F(GameSurfaceTest, EveryFlippedFrameMatchesPlainPainting) {
    const QImage background = QImage(":/background.png").convertToFormat(QImage::Format_RGB32);
    const QImage food = QImage(":/food.png").convertToFormat(QImage::Format_RGB32);
    const veltrix::TextStyle text{true, "Arial", 255, 35};
    std::mt19937 random(7);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    QImage plain = Solid(qRgb(0, 0, 0));
    for (int frame = 0; frame < 120; ++frame) {
        SCOPED_TRACE(frame);
        const int kind = pick(0, 9);
        const QRgb fillColour = kind == 9 ? qRgb(0x12, 0x34, 0x56) : qRgb(0, 0, 0);
        surface.Fill(kind == 9 ? 0x563412 : 0);
        plain.fill(fillColour);
        if (kind != 8) {  // now and then a frame without background
            surface.Draw(veltrix::PictureBackground, 0, 0, 0);
            plain = background.copy();
        }
        QPainter painter(&plain);
        for (int i = pick(0, 6); i > 0; --i) {
            // Mostly on the grid, sometimes anywhere, partly off the surface too.
            const bool onGrid = pick(0, 3) != 0;
            const int x = onGrid ? 25 * pick(0, 19) : pick(-30, 510);
            const int y = onGrid ? 25 * pick(0, 22) : pick(-30, 580);
            surface.Draw(veltrix::PictureBody, x, y, 0);
            painter.drawImage(x, y, body);
        }
        const int foodX = 25 * pick(0, 19), foodY = 25 * pick(0, 22);
        surface.Draw(veltrix::PictureFood, foodX, foodY, 0);
        painter.drawImage(foodX, foodY, food);
        painter.end();
        if (kind == 7) {
            surface.BeginText(text);
            surface.TextOut(100, 300, "GAME OVER!");
            surface.ReleaseText();
            plain = surface.BackBuffer().copy();  // glyphs as Qt draws them, checked elsewhere
        }
        surface.Flip();
        ASSERT_EQ(Differences(surface.FrontBuffer(), plain), 0);
    }
}

TEST_F(GameSurfaceTest, HighDensityDisplaysGetSharpWholePixelScaling) {
    surface.resize(W, H);
    surface.Fill(0);
    surface.Draw(veltrix::PictureBackground, 0, 0, 0);
    surface.Draw(veltrix::PictureBody, 101, 203, 0);
    surface.Flip();
    QImage target(2 * W, 2 * H, QImage::Format_RGB32);
    target.setDevicePixelRatio(2.0);
    target.fill(Qt::magenta);
    surface.render(&target);
    const QImage& front = surface.FrontBuffer();
    int wrong = 0;
    for (int y = 0; y < 2 * H; ++y)
        for (int x = 0; x < 2 * W; ++x)
            wrong += (target.pixel(x, y) & RGB_MASK) != (front.pixel(x / 2, y / 2) & RGB_MASK);
    EXPECT_EQ(wrong, 0);
}

// The game-over text: "Arial" 35 pt, pure red, clear brush.
const veltrix::TextStyle GameOverStyle{true, "Arial", 255, 35};

TEST_F(GameSurfaceTest, GameOverTextSitsBelowAndRightOfItsCorner) {
    surface.Fill(0);
    surface.BeginText(GameOverStyle);
    surface.TextOut(100, 300, "GAME OVER!");
    surface.ReleaseText();
    const QImage& back = surface.BackBuffer();
    int left = W, top = H, right = -1, bottom = -1, pureRed = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const QRgb c = back.pixel(x, y);
            if ((c & RGB_MASK) == 0)
                continue;
            EXPECT_EQ(qGreen(c), 0);
            EXPECT_EQ(qBlue(c), 0);
            pureRed += qRed(c) == 255;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    EXPECT_GT(pureRed, 500);
    // 35 points at 96 dpi is a 47-pixel font; the capitals sit inside it.
    EXPECT_GE(left, 100);
    EXPECT_LE(left, 106);
    EXPECT_GT(top, 300);
    EXPECT_LE(top, 314);
    EXPECT_LE(bottom, 300 + 47);
    EXPECT_GT(bottom, 300 + 30);
    EXPECT_GT(right, 100 + 200);
}

TEST_F(GameSurfaceTest, TextFarOffTheSurfaceIsSkippedSafely) {
    surface.Fill(0);
    surface.BeginText(GameOverStyle);
    const std::int32_t places[][2] = {{INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN}, {INT32_MAX, 0},
                                      {0, INT32_MIN}, {-100000, 300}, {502, 0}, {0, 576}};
    for (const auto& p : places)
        surface.TextOut(p[0], p[1], "GAME OVER!");
    surface.ReleaseText();
    EXPECT_EQ(Differences(surface.BackBuffer(), Solid(qRgb(0, 0, 0))), 0);
}

// Pictures written to a temporary folder, with key-coloured holes.
class CustomSpritesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        tile = QImage(25, 25, QImage::Format_RGB32);
        tile.fill(qRgb(10, 20, 30));
        for (int i = 0; i < 25; ++i)
            tile.setPixel(i, i, qRgb(0, 128, 0));  // a keyed diagonal
        tile.setPixel(24, 0, qRgb(0, 128, 1));     // close to the key is not the key
        ASSERT_TRUE(tile.save(dir.filePath("body.png")));
        ASSERT_TRUE(QImage(":/food.png").save(dir.filePath("food.png")));
        ASSERT_TRUE(QImage(":/background.png").save(dir.filePath("background.png")));
        const char* names[] = {"body.png", "food.png", "background.png"};
        for (int i = 0; i < 3; ++i)
            surface.Sprites().Items(i).Source = dir.filePath(names[i]);
    }
    QTemporaryDir dir;
    QImage tile;
    GameSurface surface;
};

TEST_F(CustomSpritesTest, KeyColouredPixelsAreSkipped) {
    ASSERT_TRUE(surface.Initialize());
    for (const std::int32_t x : {0, 490, -10}) {
        surface.Fill(0xFF0000);  // blue
        surface.Draw(veltrix::PictureBody, x, 5, 0);
        const QImage expected = Expected(Solid(qRgb(0, 0, 255)), tile, x, 5, true, qRgb(0, 128, 0));
        EXPECT_EQ(Differences(surface.BackBuffer(), expected), 0) << x;
    }
    // Source (10, 10) of the keyed diagonal lands at (0, 15).
    EXPECT_EQ(surface.BackBuffer().pixel(0, 15) & RGB_MASK, qRgb(0, 0, 255) & RGB_MASK);
    EXPECT_EQ(surface.BackBuffer().pixel(14, 5) & RGB_MASK, qRgb(0, 128, 1) & RGB_MASK);
}

TEST_F(CustomSpritesTest, MissingPictureFailsWithAMessageAndLeavesDrawingHarmless) {
    surface.Sprites().Items(veltrix::PictureFood).Source = dir.filePath("missing.png");
    QSignalSpy failed(&surface, &GameSurface::InitializationFailed);
    EXPECT_FALSE(surface.Initialize());
    ASSERT_EQ(failed.count(), 1);
    EXPECT_TRUE(failed.at(0).at(0).toString().contains("missing.png"));
    EXPECT_FALSE(surface.Initialized());
    surface.Fill(0);
    surface.Draw(veltrix::PictureBody, 0, 0, 0);
    surface.BeginText({});
    surface.TextOut(0, 0, "x");
    surface.ReleaseText();
    surface.Flip();
    surface.resize(W, H);
    (void)surface.grab();
    EXPECT_EQ(failed.count(), 1);  // drawing does not retry or report again
}

TEST_F(CustomSpritesTest, DrawingBeforeInitializeSetsTheSurfaceUp) {
    surface.Fill(0);
    surface.Draw(veltrix::PictureBody, 0, 0, 0);
    ASSERT_TRUE(surface.Initialized());
    EXPECT_EQ(Differences(surface.BackBuffer(), Expected(Solid(qRgb(0, 0, 0)), tile, 0, 0, true, qRgb(0, 128, 0))), 0);
}

TEST_F(CustomSpritesTest, PaletteHoldsSystemColoursAndIndexedPictureColours) {
    QImage indexed(4, 4, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(1, 2, 3), qRgb(255, 255, 255), qRgb(4, 5, 6)});
    indexed.fill(0);
    ASSERT_TRUE(indexed.save(dir.filePath("food.png")));
    surface.StartLoadingPictures();
    const auto& table = surface.ColorTable();
    EXPECT_EQ(table[0] & RGB_MASK, 0u);
    EXPECT_EQ(table[7] & RGB_MASK, qRgb(192, 192, 192) & RGB_MASK);
    EXPECT_EQ(table[248] & RGB_MASK, qRgb(128, 128, 128) & RGB_MASK);
    EXPECT_EQ(table[255] & RGB_MASK, qRgb(255, 255, 255) & RGB_MASK);
    // White is already present; the two new colours follow the first eight.
    EXPECT_EQ(table[8] & RGB_MASK, qRgb(1, 2, 3) & RGB_MASK);
    EXPECT_EQ(table[9] & RGB_MASK, qRgb(4, 5, 6) & RGB_MASK);
    EXPECT_EQ(table[10], 0u);
    EXPECT_EQ(surface.DefaultColorTable(), table);
}

} // namespace
