#include "desktop/devices/GameSurface.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPaintEvent>
#include <QShowEvent>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/game/GameState.h"
#include "desktop/devices/FieldScale.h"
#include "desktop/devices/SpriteSet.h"

namespace {

QRgb ToQRgb(veltrix::Rgb colour) {
    return qRgb(colour.Red, colour.Green, colour.Blue);
}

// Font points are counted at 96 dots per inch and rounded to the nearest
// pixel, so 35 points are 47 pixels on every screen.
int PixelsFromPoints(int points) {
    const std::int64_t pixels = (static_cast<std::int64_t>(points) * 96 + 36) / 72;
    return static_cast<int>(std::clamp<std::int64_t>(pixels, 1, 4096));
}

} // namespace

GameSurface::GameSurface(QWidget* parent) : QWidget(parent), images_(std::make_unique<SpriteSet>()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

GameSurface::~GameSurface() = default;

SpriteSet& GameSurface::Sprites() { return *images_; }

void GameSurface::StartLoadingPictures() {
    // A failure is reported by Initialize().
    images_->LoadInBackground();
}

bool GameSurface::Initialized() const { return initialized_; }

bool GameSurface::Initialize() {
    if (initialized_)
        return true;
    initAttempted_ = true;
    QString error;
    if (!images_->Prepare(&error)) {
        emit InitializationFailed(error);
        return false;
    }
    QImage back(SurfaceWidth, SurfaceHeight, QImage::Format_RGB32);
    QImage front(SurfaceWidth, SurfaceHeight, QImage::Format_RGB32);
    if (back.isNull() || front.isNull()) {
        emit InitializationFailed(tr("无法创建绘图表面"));
        return false;
    }
    back.fill(Qt::black);
    front.fill(Qt::black);
    back_ = std::move(back);
    front_ = std::move(front);
    fillPending_ = false;
    base_ = nullptr;
    baseDirty_.reset();
    touched_.reset();  // both black
    initialized_ = true;
    update();
    return true;
}

bool GameSurface::Ready() {
    if (initialized_)
        return true;
    return !initAttempted_ && Initialize();
}

const QImage& GameSurface::BackBuffer() const {
    ApplyPendingFill();
    return back_;
}

const QImage& GameSurface::FrontBuffer() const { return front_; }

void GameSurface::ApplyPendingFill() const {
    if (!fillPending_)
        return;
    fillPending_ = false;
    TouchAll();
    if (fillColour_ == qRgb(0, 0, 0)) {
        std::memset(back_.bits(), 0, static_cast<std::size_t>(back_.sizeInBytes()));
        return;
    }
    back_.fill(fillColour_);
}

void GameSurface::Fill(QRgb colour) {
    if (!Ready())
        return;
    fillColour_ = colour;
    fillPending_ = true;
}

void GameSurface::Clear() {
    Fill(qRgb(0, 0, 0));
}

void GameSurface::Draw(veltrix::PictureIndex picture, std::int32_t x, std::int32_t y) {
    if (!Ready() || picture < 0 || picture >= SpriteSet::Count)
        return;
    const Sprite& item = images_->SpriteFor(picture);
    const std::int64_t width = item.Width();
    const std::int64_t height = item.Height();
    // Clip in 64 bits: positions may be anything a saved game held.
    const std::int64_t left = std::max<std::int64_t>(x, 0);
    const std::int64_t top = std::max<std::int64_t>(y, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{x} + width, SurfaceWidth);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{y} + height, SurfaceHeight);
    if (left >= right || top >= bottom)
        return;

    const bool coversAll = left == 0 && top == 0 && right == SurfaceWidth && bottom == SurfaceHeight;
    if (coversAll && item.Opaque()) {
        fillPending_ = false;
        if (x == 0 && y == 0 && width == SurfaceWidth && height == SurfaceHeight &&
            item.Prepared().bytesPerLine() == back_.bytesPerLine()) {
            DrawBase(item);
            return;
        }
    } else {
        ApplyPendingFill();
    }
    // Everything below changes only the visible part of the picture.
    Touch(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom));

    const QImage& pixels = item.Prepared();
    const qsizetype sourceStride = pixels.bytesPerLine();
    const qsizetype destinationStride = back_.bytesPerLine();
    const auto sourceLeft = static_cast<std::int32_t>(left - x);
    const auto sourceRight = static_cast<std::int32_t>(right - x);
    const auto sourceTop = static_cast<int>(top - y);
    const auto rows = static_cast<int>(bottom - top);
    const uchar* source = pixels.constBits() + sourceTop * sourceStride;
    uchar* destination = back_.bits() + top * destinationStride;

    if (item.Opaque()) {
        // Whole rows of the visible part: one copy each.
        const auto bytes = static_cast<std::size_t>(sourceRight - sourceLeft) * sizeof(QRgb);
        source += sourceLeft * qsizetype{sizeof(QRgb)};
        destination += left * qsizetype{sizeof(QRgb)};
        if (bytes == std::size_t{veltrix::CellSize} * sizeof(QRgb)) {
            // The common case, a whole tile: a fixed-size copy the compiler inlines.
            for (int row = 0; row < rows; ++row, source += sourceStride, destination += destinationStride)
                std::memcpy(destination, source, std::size_t{veltrix::CellSize} * sizeof(QRgb));
        } else {
            for (int row = 0; row < rows; ++row, source += sourceStride, destination += destinationStride)
                std::memcpy(destination, source, bytes);
        }
        return;
    }

    for (int row = 0; row < rows; ++row, source += sourceStride, destination += destinationStride) {
        const auto* sourcePixels = reinterpret_cast<const QRgb*>(source);
        auto* target = reinterpret_cast<QRgb*>(destination);
        int count = 0;
        const Sprite::Run* runs = item.RowRuns(sourceTop + row, &count);
        for (int i = 0; i < count; ++i) {
            const std::int32_t begin = std::max(runs[i].Begin, sourceLeft);
            const std::int32_t end = std::min(runs[i].End, sourceRight);
            if (begin < end)
                std::memcpy(target + (std::int64_t{x} + begin), sourcePixels + begin,
                            static_cast<std::size_t>(end - begin) * sizeof(QRgb));
        }
    }
}

void GameSurface::DrawText(const veltrix::TextStyle& style, std::int32_t x, std::int32_t y,
                           const std::string& utf8) {
    if (!Ready())
        return;
    ApplyPendingFill();
    QFont font(QString::fromStdString(style.FontName));
    font.setPixelSize(PixelsFromPoints(style.PointSize));
    if (style.Bold)
        font.setBold(true);
    const QFontMetrics metrics(font);
    const QString text = QString::fromStdString(utf8);
    if (style.Centred) {
        // In 64 bits, then back within int range: the centre may be anything.
        const std::int64_t left = std::int64_t{x} - metrics.horizontalAdvance(text) / 2;
        const std::int64_t top = std::int64_t{y} - metrics.height() / 2;
        x = static_cast<std::int32_t>(std::clamp<std::int64_t>(left, INT32_MIN, INT32_MAX));
        y = static_cast<std::int32_t>(std::clamp<std::int64_t>(top, INT32_MIN, INT32_MAX));
    }
    if (x >= SurfaceWidth || y >= SurfaceHeight)
        return;
    if (x < 0 || y < 0) {
        // Text wholly off the surface is skipped before Qt's int geometry sees it.
        const std::int64_t width = metrics.horizontalAdvance(text) + metrics.maxWidth();
        const std::int64_t height = metrics.height();
        if (std::int64_t{x} + width <= 0 || std::int64_t{y} + height <= 0)
            return;
    }
    // Text may land anywhere.
    TouchAll();
    QPainter painter(&back_);
    painter.setFont(font);
    painter.setPen(QColor(ToQRgb(style.Colour)));
    painter.setBackgroundMode(Qt::TransparentMode);
    // Qt places the baseline at y; the caller names the top-left corner.
    painter.drawText(QPoint(x, y + metrics.ascent()), text);
}

void GameSurface::Flip() {
    if (!Ready())
        return;
    ApplyPendingFill();
    const QRegion changed = CopyChangedBlocks();
    if (!changed.isEmpty())
        update(WidgetRegion(changed));
}

void GameSurface::SetFullScreen(bool on) {
    if (fullScreen_ == on)
        return;
    fullScreen_ = on;
    update();
}

void GameSurface::SetMarginText(const QString& text) {
    if (marginText_ == text)
        return;
    marginText_ = text;
    if (fullScreen_)
        update(MarginTextRect(devicePixelRatioF()));
}

void GameSurface::DrawBase(const Sprite& item) {
    // A whole-surface picture over the whole surface, as every tick starts.
    // Drawn over itself, only the blocks drawn on since need it again: the
    // result is the same, without copying the whole frame every tick.
    if (base_ != &item) {
        std::memcpy(back_.bits(), item.Prepared().constBits(), static_cast<std::size_t>(back_.sizeInBytes()));
        base_ = &item;
        touched_.set();
    } else {
        ForEachBlock(baseDirty_, [&](int left, int top, int right, int bottom) {
            CopyRect(back_, item.Prepared(), QRect(left, top, right - left, bottom - top));
        });
        touched_ |= baseDirty_;
    }
    baseDirty_.reset();
}

void GameSurface::Touch(int left, int top, int right, int bottom) {
    const int firstColumn = left / Block, lastColumn = (right - 1) / Block;
    const int firstRow = top / Block, lastRow = (bottom - 1) / Block;
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const auto block = static_cast<std::size_t>(row * BlockColumns + column);
            touched_.set(block);
            baseDirty_.set(block);
        }
}

void GameSurface::TouchAll() const {
    touched_.set();
    base_ = nullptr;
}

template <typename Visit>
void GameSurface::ForEachBlock(const Blocks& blocks, Visit visit) {
    // Runs of neighbouring blocks in a row of blocks go as one rectangle.
    for (int row = 0; row < BlockRows; ++row) {
        const int top = row * Block;
        const int bottom = std::min(top + Block, SurfaceHeight);
        for (int column = 0; column < BlockColumns;) {
            if (!blocks.test(static_cast<std::size_t>(row * BlockColumns + column))) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < BlockColumns && blocks.test(static_cast<std::size_t>(row * BlockColumns + column)))
                ++column;
            visit(first * Block, top, std::min(column * Block, SurfaceWidth), bottom);
        }
    }
}

QRegion GameSurface::CopyChangedBlocks() {
    // Between two ticks only a few cells change: the head, the tail and the
    // food. Only blocks drawn on since the last flip can differ from the
    // picture on screen; those that do are copied and handed to the window,
    // which keeps the window system's work per tick to a few small
    // rectangles instead of the whole frame.
    const qsizetype stride = back_.bytesPerLine();
    const uchar* back = back_.constBits();
    const uchar* front = front_.constBits();
    Blocks changedBlocks;
    for (int row = 0; row < BlockRows; ++row) {
        const int top = row * Block;
        const int bottom = std::min(top + Block, SurfaceHeight);
        for (int column = 0; column < BlockColumns; ++column) {
            const auto block = static_cast<std::size_t>(row * BlockColumns + column);
            if (!touched_.test(block))
                continue;
            const int left = column * Block;
            const auto bytes = static_cast<std::size_t>(std::min(Block, SurfaceWidth - left)) * sizeof(QRgb);
            for (int y = top; y < bottom; ++y) {
                const qsizetype offset = y * stride + left * qsizetype{sizeof(QRgb)};
                if (std::memcmp(back + offset, front + offset, bytes) != 0) {
                    changedBlocks.set(block);
                    break;
                }
            }
        }
    }
    touched_.reset();
    QRegion changed;
    ForEachBlock(changedBlocks, [&](int left, int top, int right, int bottom) {
        const QRect block(left, top, right - left, bottom - top);
        CopyRect(front_, back_, block);
        changed += block;
    });
    return changed;
}

void GameSurface::CopyRect(QImage& to, const QImage& from, const QRect& rect) {
    // Both are surface-sized 32-bit pictures with the same row length.
    const qsizetype stride = to.bytesPerLine();
    const auto bytes = static_cast<std::size_t>(rect.width()) * sizeof(QRgb);
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const qsizetype offset = y * stride + rect.left() * qsizetype{sizeof(QRgb)};
        std::memcpy(to.bits() + offset, from.constBits() + offset, bytes);
    }
}

QRect GameSurface::FrameRect() const {
    return QRect((width() - SurfaceWidth) / 2, (height() - SurfaceHeight) / 2, SurfaceWidth, SurfaceHeight);
}

QRegion GameSurface::WidgetRegion(const QRegion& surfaceRegion) const {
    if (!fullScreen_)
        return surfaceRegion.translated(FrameRect().topLeft());
    const qreal ratio = devicePixelRatioF();
    const FieldPlace place = PlaceField(size(), ratio, {SurfaceWidth, SurfaceHeight});
    QRegion region;
    for (const QRect& part : surfaceRegion)
        region += LogicalCover(QRect(place.Device.topLeft() + part.topLeft() * place.Scale, part.size() * place.Scale),
                               ratio);
    return region;
}

QFont GameSurface::MarginFont() const {
    // The desktop's own font, a little larger: it is read from further away
    // than a window's caption.
    QFont font = QApplication::font();
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 1.5);
    else
        font.setPixelSize(font.pixelSize() * 3 / 2);
    return font;
}

QRect GameSurface::MarginTextRect(qreal ratio) const {
    const FieldPlace place = PlaceField(size(), ratio, {SurfaceWidth, SurfaceHeight});
    const int margin = static_cast<int>(std::floor(place.Device.top() / ratio));
    return QRect(0, 0, width(), std::max(margin, QFontMetrics(MarginFont()).height()));
}

void GameSurface::PaintFullScreen(QPainter& painter, const QRegion& asked) const {
    // The painter's scale is the display's, or that of the picture a test
    // renders into. Drawn in device pixels, each picture pixel covers
    // exactly k x k of them wherever the area's edges fall.
    const qreal ratio = painter.deviceTransform().m11();
    const FieldPlace place = PlaceField(size(), ratio, {SurfaceWidth, SurfaceHeight});
    const int scale = place.Scale;
    QRegion device;
    for (const QRect& part : asked)
        device += DeviceCover(part, ratio);
    painter.save();
    painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    for (const QRect& part : device.subtracted(place.Device))
        painter.fillRect(part, Qt::black);
    for (const QRect& part : device & place.Device) {
        if (front_.isNull()) {
            painter.fillRect(part, Qt::black);
            continue;
        }
        // The whole picture pixels under the part.
        const QRect inField = part.translated(-place.Device.topLeft());
        const QRect source(QPoint(inField.left() / scale, inField.top() / scale),
                           QPoint(inField.right() / scale, inField.bottom() / scale));
        painter.drawImage(place.Device.topLeft() + source.topLeft() * scale, ScaledUp(front_, source, scale));
    }
    painter.restore();

    // The caption over the field's margin: a full-screen window has none of
    // its own on screen, and it is the one place that shows score and level.
    const QRect textRect = MarginTextRect(ratio);
    if (marginText_.isEmpty() || !asked.intersects(textRect))
        return;
    painter.setFont(MarginFont());
    painter.setPen(QColor(0xe0, 0xe0, 0xe0));
    painter.drawText(textRect, Qt::AlignCenter, marginText_);
}

void GameSurface::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Made as soon as the window is up rather than before: the window shows
    // sooner, black as it would be anyway, and nothing is drawn on the
    // surface before the first tick.
    if (!initialized_ && !initAttempted_)
        QMetaObject::invokeMethod(
            this, [this] { Ready(); }, Qt::QueuedConnection);
}

void GameSurface::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Repaints show the last presented frame, never a new composition.
    // Scaled copies stay sharp: nearest-neighbour, no smoothing.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (fullScreen_) {
        PaintFullScreen(painter, event->region());
        return;
    }
    const QRect frame = FrameRect();
    const QRegion outside = QRegion(rect()).subtracted(frame);
    for (const QRect& part : outside & event->region())
        painter.fillRect(part, palette().button());
    // Only the asked-for parts: after a flip these are the changed cells.
    for (const QRect& part : event->region() & frame) {
        if (front_.isNull())
            painter.fillRect(part, Qt::black);
        else
            painter.drawImage(part, front_, part.translated(-frame.topLeft()));
    }
}
