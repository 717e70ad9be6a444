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

#include "QtPrinting.h"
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
    surface.Fill(magenta);
    surface.Draw(veltrix::PictureBody, c.X, c.Y);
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
        veltrix::PictureIndex Index;
        QRgb Key;
    } tiles[] = {{veltrix::PictureBody, qRgb(0, 128, 0)}, {veltrix::PictureFood, qRgb(255, 0, 0)}};
    for (const auto& t : tiles) {
        surface.Fill(t.Key);
        surface.Draw(t.Index, 100, 200);
        const QImage& back = surface.BackBuffer();
        for (int y = 200; y < 225; ++y)
            for (int x = 100; x < 125; ++x)
                ASSERT_NE(back.pixel(x, y) & RGB_MASK, t.Key & RGB_MASK) << t.Index << " at " << x << "," << y;
        EXPECT_EQ(back.pixel(99, 200) & RGB_MASK, t.Key & RGB_MASK);
        EXPECT_EQ(back.pixel(125, 224) & RGB_MASK, t.Key & RGB_MASK);
    }
}

TEST_F(GameSurfaceTest, TextColourKeepsItsRedGreenAndBlue) {
    const struct {
        veltrix::Rgb Ref;
        QRgb Colour;
    } cases[] = {{{255, 0, 0}, qRgb(255, 0, 0)}, {{0, 0, 255}, qRgb(0, 0, 255)}, {{0x56, 0x34, 0x12}, qRgb(0x56, 0x34, 0x12)}};
    for (const auto& c : cases) {
        surface.Clear();
        surface.DrawText({"Arial", c.Ref, 35}, 100, 300, "GAME OVER!");
        const QImage& back = surface.BackBuffer();
        int exact = 0;
        for (int y = 300; y < 360; ++y)
            for (int x = 100; x < 400; ++x) exact += (back.pixel(x, y) & RGB_MASK) == (c.Colour & RGB_MASK);
        EXPECT_GT(exact, 500) << std::hex << c.Colour;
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
    surface.Clear();
    surface.Draw(veltrix::PictureBackground, 0, 0);
    for (int i = 0; i < 30; ++i)
        surface.Draw(veltrix::PictureBody, 25 * (i % 20), 25 * (i / 20) + 300);
    surface.Draw(veltrix::PictureFood, 250, 100);
    EXPECT_EQ(Differences(surface.BackBuffer(), normal), 0);

    surface.Clear();
    surface.Draw(veltrix::PictureBackground, 0, 0);
    surface.Draw(veltrix::PictureBody, 0, 0);
    surface.Clear();
    surface.Draw(veltrix::PictureFood, 250, 100);
    EXPECT_EQ(Differences(surface.BackBuffer(), Expected(Solid(qRgb(0, 0, 0)), food, 250, 100, false, 0)), 0);

    // A background drawn off its origin must not swallow the fill.
    surface.Clear();
    surface.Draw(veltrix::PictureBackground, 10, 0);
    EXPECT_EQ(Differences(surface.BackBuffer(), Expected(Solid(qRgb(0, 0, 0)), background, 10, 0, false, 0)), 0);
}

TEST_F(GameSurfaceTest, UnknownPicturesDrawNothing) {
    surface.Clear();
    surface.Draw(static_cast<veltrix::PictureIndex>(3), 0, 0);
    surface.Draw(static_cast<veltrix::PictureIndex>(-1), 0, 0);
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
    surface.Clear();
    surface.Draw(veltrix::PictureBackground, 0, 0);
    surface.Draw(veltrix::PictureFood, 50, 50);
    surface.Flip();
    const QImage flipped = surface.BackBuffer().copy();
    EXPECT_EQ(Differences(surface.FrontBuffer(), flipped), 0);

    // Compose half a new frame without flipping: repaints must not show it.
    surface.Fill(qRgb(255, 255, 0));
    surface.Draw(veltrix::PictureBody, 200, 200);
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
    surface.Clear();
    surface.Draw(veltrix::PictureBackground, 0, 0);
    for (int i = 1; i <= 5; ++i)
        surface.Draw(veltrix::PictureBody, 100, 375 + 25 * i - 25 * steps);
    surface.Draw(veltrix::PictureFood, 250, 350);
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
    const veltrix::TextStyle text{"Arial", {255, 0, 0}, 35};
    std::mt19937 random(7);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    QImage plain = Solid(qRgb(0, 0, 0));
    for (int frame = 0; frame < 120; ++frame) {
        SCOPED_TRACE(frame);
        const int kind = pick(0, 9);
        const QRgb fillColour = kind == 9 ? qRgb(0x12, 0x34, 0x56) : qRgb(0, 0, 0);
        surface.Fill(fillColour);
        plain.fill(fillColour);
        if (kind != 8) {  // now and then a frame without background
            surface.Draw(veltrix::PictureBackground, 0, 0);
            plain = background.copy();
        }
        QPainter painter(&plain);
        for (int i = pick(0, 6); i > 0; --i) {
            // Mostly on the grid, sometimes anywhere, partly off the surface too.
            const bool onGrid = pick(0, 3) != 0;
            const int x = onGrid ? 25 * pick(0, 19) : pick(-30, 510);
            const int y = onGrid ? 25 * pick(0, 22) : pick(-30, 580);
            surface.Draw(veltrix::PictureBody, x, y);
            painter.drawImage(x, y, body);
        }
        const int foodX = 25 * pick(0, 19), foodY = 25 * pick(0, 22);
        surface.Draw(veltrix::PictureFood, foodX, foodY);
        painter.drawImage(foodX, foodY, food);
        painter.end();
        if (kind == 7) {
            surface.DrawText(text, 100, 300, "GAME OVER!");
            plain = surface.BackBuffer().copy();  // glyphs as Qt draws them, checked elsewhere
        }
        surface.Flip();
        ASSERT_EQ(Differences(surface.FrontBuffer(), plain), 0);
    }
}

TEST_F(GameSurfaceTest, HighDensityDisplaysGetSharpWholePixelScaling) {
    surface.resize(W, H);
    surface.Clear();
    surface.Draw(veltrix::PictureBackground, 0, 0);
    surface.Draw(veltrix::PictureBody, 101, 203);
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

// A frame with something in many cells, some tiles off the grid.
void ComposeBusyFrame(GameSurface& surface) {
    surface.Clear();
    surface.Draw(veltrix::PictureBackground, 0, 0);
    for (int i = 0; i < 12; ++i)
        surface.Draw(veltrix::PictureBody, 25 * i + (i % 3) * 7, 40 * i + 3);
    surface.Draw(veltrix::PictureFood, 475, 550);
    surface.Flip();
}

// Device pixels of `shown` that are not what full screen must show: the
// front picture with each pixel a `scale` x `scale` square at `origin`, and
// black everywhere else.
int WrongFullScreenPixels(const QImage& shown, const QImage& front, int scale, QPoint origin) {
    const QImage image = shown.convertToFormat(QImage::Format_RGB32);
    int wrong = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int fx = x - origin.x(), fy = y - origin.y();
            const bool inField = fx >= 0 && fy >= 0 && fx < W * scale && fy < H * scale;
            const QRgb expected = inField ? front.pixel(fx / scale, fy / scale) : qRgb(0, 0, 0);
            wrong += (line[x] & RGB_MASK) != (expected & RGB_MASK);
        }
    }
    return wrong;
}

struct FullScreenCase {
    QSize Area;
    qreal Ratio;
    int Scale;
    QPoint Origin;  // device pixels
};

class FullScreenDrawing : public GameSurfaceTest, public ::testing::WithParamInterface<FullScreenCase> {};

// Every picture pixel becomes exactly k x k device pixels, whatever the
// display's scale, centred on black.
TEST_P(FullScreenDrawing, WholeSquaresCentredOnBlack) {
    const FullScreenCase c = GetParam();
    surface.SetFullScreen(true);
    surface.resize(c.Area);
    ComposeBusyFrame(surface);
    QImage target(static_cast<int>(c.Area.width() * c.Ratio), static_cast<int>(c.Area.height() * c.Ratio),
                  QImage::Format_RGB32);
    target.setDevicePixelRatio(c.Ratio);
    target.fill(Qt::magenta);
    surface.render(&target);
    EXPECT_EQ(WrongFullScreenPixels(target, surface.FrontBuffer(), c.Scale, c.Origin), 0);
}

INSTANTIATE_TEST_SUITE_P(
    FullScreen, FullScreenDrawing,
    ::testing::Values(FullScreenCase{{502, 576}, 1.0, 1, {0, 0}}, FullScreenCase{{1100, 1200}, 1.0, 2, {48, 24}},
                      FullScreenCase{{1600, 1800}, 1.0, 3, {47, 36}}, FullScreenCase{{600, 650}, 2.0, 2, {98, 74}},
                      FullScreenCase{{700, 800}, 1.5, 2, {23, 24}}, FullScreenCase{{800, 700}, 1.25, 1, {249, 149}}));

TEST_F(GameSurfaceTest, AFullScreenFlipRepaintsOnlyTheChangedCellsScaled) {
    surface.SetFullScreen(true);
    surface.resize(1100, 1200);  // scale 2, the field at (48, 24)
    surface.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface));
    ComposeStartFrame(surface, 0);
    surface.Flip();
    QCoreApplication::processEvents();

    PaintRecorder recorder;
    surface.installEventFilter(&recorder);
    ComposeStartFrame(surface, 1);
    surface.Flip();
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.painted, QRegion(48 + 200, 24 + 750, 50, 50) + QRegion(48 + 200, 24 + 1000, 50, 50));
    surface.removeEventFilter(&recorder);
    EXPECT_EQ(WrongFullScreenPixels(surface.grab().toImage(), surface.FrontBuffer(), 2, {48, 24}), 0);
}

// Light pixels in a part of a picture: the margin text's ink.
int LightPixels(const QImage& image, const QRect& part) {
    int count = 0;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            count += qGray(image.pixel(x, y)) > 128;
    return count;
}

// The caption goes in the margin above the field in full screen only, and
// changes with it; the field and the rest of the margin stay as they were.
TEST_F(GameSurfaceTest, MarginTextShowsAboveTheFieldInFullScreenOnly) {
    ComposeBusyFrame(surface);
    surface.SetMarginText(QStringLiteral("Veltrix(多媒体版)    得分:0    第1关"));
    surface.resize(W, H);
    EXPECT_EQ(Differences(surface.grab().toImage().convertToFormat(QImage::Format_RGB32), surface.FrontBuffer()), 0)
        << "no text over the field in the window";

    surface.SetFullScreen(true);
    surface.resize(900, 1000);  // scale 1, the field at (199, 212)
    const QRect margin(0, 0, 900, 212);
    const QImage first = surface.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(LightPixels(first, margin), 100);
    surface.SetMarginText(QStringLiteral("Veltrix(DirectX版)    得分：10    第1关"));
    const QImage second = surface.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(LightPixels(second, margin), 100);
    EXPECT_NE(first.copy(margin), second.copy(margin)) << "the text follows the caption";
    // Only the margin shows text: the field and the rest are as without it.
    surface.SetMarginText(QString());
    const QImage none = surface.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(LightPixels(none, margin), 0);
    EXPECT_EQ(none.copy(0, 212, 900, 788), second.copy(0, 212, 900, 788));
    EXPECT_EQ(WrongFullScreenPixels(none, surface.FrontBuffer(), 1, {199, 212}), 0);

    // A margin thinner than a line: the text goes over the top anyway.
    surface.SetMarginText(QStringLiteral("Veltrix"));
    surface.resize(W, H);
    const QImage thin = surface.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(Differences(thin, surface.FrontBuffer()), 50);
}

// The game-over text: "Arial" 35 pt, pure red.
const veltrix::TextStyle GameOverStyle{"Arial", {255, 0, 0}, 35};

TEST_F(GameSurfaceTest, GameOverTextSitsBelowAndRightOfItsCorner) {
    surface.Clear();
    surface.DrawText(GameOverStyle, 100, 300, "GAME OVER!");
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

// Lit pixels of the back buffer over black and the box around them.
struct Ink {
    int pixels = 0;
    int left = W, top = H, right = -1, bottom = -1;
};
Ink InkOf(const QImage& image) {
    Ink ink;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if ((image.pixel(x, y) & RGB_MASK) == 0)
                continue;
            ++ink.pixels;
            ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
        }
    return ink;
}

// Centred text sits on its point whatever its width, as a translation may
// be wider or narrower than the Chinese; bold text is heavier where the font
// has a bold face (the Chinese font installed has none).
TEST_F(GameSurfaceTest, CentredTextSitsOnItsPointWhateverItsWidth) {
    struct Case {
        const char* text;
        bool boldFace;
    };
    for (const Case& c : {Case{"暂停", false}, Case{"Paused", true}, Case{"GAME OVER!", true}}) {
        const char* text = c.text;
        SCOPED_TRACE(text);
        veltrix::TextStyle style{"Arial", {255, 255, 255}, 54, false, true};
        surface.Clear();
        surface.DrawText(style, 251, 288, text);
        const Ink regular = InkOf(surface.BackBuffer());
        ASSERT_GT(regular.pixels, 0);
        EXPECT_NEAR((regular.left + regular.right) / 2.0, 251, 4);
        EXPECT_NEAR((regular.top + regular.bottom) / 2.0, 288, 12);
        EXPECT_GT(regular.right - regular.left, 80) << "a large font";

        style.Bold = true;
        surface.Clear();
        surface.DrawText(style, 251, 288, text);
        const Ink bold = InkOf(surface.BackBuffer());
        EXPECT_NEAR((bold.left + bold.right) / 2.0, 251, 4);
        if (c.boldFace) {
            EXPECT_GT(bold.pixels, regular.pixels * 11 / 10) << "bold is heavier";
        }
    }
}

TEST_F(GameSurfaceTest, TextFarOffTheSurfaceIsSkippedSafely) {
    surface.Clear();
    const std::int32_t places[][2] = {{INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN}, {INT32_MAX, 0},
                                      {0, INT32_MIN}, {-100000, 300}, {502, 0}, {0, 576}};
    for (const auto& p : places)
        surface.DrawText(GameOverStyle, p[0], p[1], "GAME OVER!");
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
            surface.Sprites().SpriteFor(i).Source = dir.filePath(names[i]);
    }
    QTemporaryDir dir;
    QImage tile;
    GameSurface surface;
};

TEST_F(CustomSpritesTest, KeyColouredPixelsAreSkipped) {
    ASSERT_TRUE(surface.Initialize());
    for (const std::int32_t x : {0, 490, -10}) {
        surface.Fill(qRgb(0, 0, 255));
        surface.Draw(veltrix::PictureBody, x, 5);
        const QImage expected = Expected(Solid(qRgb(0, 0, 255)), tile, x, 5, true, qRgb(0, 128, 0));
        EXPECT_EQ(Differences(surface.BackBuffer(), expected), 0) << x;
    }
    // Source (10, 10) of the keyed diagonal lands at (0, 15).
    EXPECT_EQ(surface.BackBuffer().pixel(0, 15) & RGB_MASK, qRgb(0, 0, 255) & RGB_MASK);
    EXPECT_EQ(surface.BackBuffer().pixel(14, 5) & RGB_MASK, qRgb(0, 128, 1) & RGB_MASK);
}

TEST_F(CustomSpritesTest, MissingPictureFailsWithAMessageAndLeavesDrawingHarmless) {
    surface.Sprites().SpriteFor(veltrix::PictureFood).Source = dir.filePath("missing.png");
    QSignalSpy failed(&surface, &GameSurface::InitializationFailed);
    EXPECT_FALSE(surface.Initialize());
    ASSERT_EQ(failed.count(), 1);
    EXPECT_TRUE(failed.at(0).at(0).toString().contains("missing.png"));
    EXPECT_FALSE(surface.Initialized());
    surface.Clear();
    surface.Draw(veltrix::PictureBody, 0, 0);
    surface.DrawText({}, 0, 0, "x");
    surface.Flip();
    surface.resize(W, H);
    (void)surface.grab();
    EXPECT_EQ(failed.count(), 1);  // drawing does not retry or report again
}

TEST_F(CustomSpritesTest, DrawingBeforeInitializeSetsTheSurfaceUp) {
    surface.Clear();
    surface.Draw(veltrix::PictureBody, 0, 0);
    ASSERT_TRUE(surface.Initialized());
    EXPECT_EQ(Differences(surface.BackBuffer(), Expected(Solid(qRgb(0, 0, 0)), tile, 0, 0, true, qRgb(0, 128, 0))), 0);
}

} // namespace
