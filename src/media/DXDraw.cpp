/*
 * Composes the game into a fixed-size back buffer and shows it through a front buffer, centred in
 * the widget. Each frame is built by Fill, Draw and BeginText with TextOut, all of which write
 * into back_. Flip then closes the text painter and copies only the changed cell-sized blocks into
 * front_. It asks Qt to repaint just those blocks. Fill is only recorded at first, and a
 * full-surface opaque picture that follows it drops it unpainted. The buffers are made at the
 * first showing or the first drawing call, tried only once; after a failure the drawing calls do
 * nothing.
 */
#include "media/DXDraw.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QShowEvent>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/GameState.h"
#include "media/DXImageList.h"

namespace {

// The low byte is red, the next is green, the third is blue. For example, 0x00FF8000 gives red
// 0x00, green 0x80 and blue 0xFF.
QRgb FromColourRef(std::uint32_t colour) {
    return qRgb(static_cast<int>(colour & 0xffu), static_cast<int>((colour >> 8) & 0xffu),
                static_cast<int>((colour >> 16) & 0xffu));
}

// Font points are counted at 96 dots per inch and rounded to the nearest
// pixel, so 35 points are 47 pixels on every screen.
int PixelsFromPoints(int points) {
    // Adding 36, half of 72, rounds to the nearest pixel. For example, 10 points give (960 + 36) /
    // 72 = 13. The product is taken in 64 bits so that a huge point size cannot overflow.
    const std::int64_t pixels = (static_cast<std::int64_t>(points) * 96 + 36) / 72;
    // Zero or negative sizes still give a 1-pixel font, and absurd ones stop at 4096.
    return static_cast<int>(std::clamp<std::int64_t>(pixels, 1, 4096));
}

} // namespace

// The widget paints every pixel it is asked for, the margins and the frame alike. Qt therefore
// need not erase first.
TDXDraw::TDXDraw(QWidget* parent) : QWidget(parent), images_(std::make_unique<TDXImageList>()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

// The painter may still be drawing into back_, and must be ended before the image goes.
TDXDraw::~TDXDraw() {
    if (text_.isActive())
        text_.end();
}

TDXImageList& TDXDraw::ImageList() { return *images_; }

void TDXDraw::PreparePalette() {
    // The pictures are part of the program; reading them here only lets
    // indexed ones add their colours. A failure is reported by Initialize().
    images_->Load();
    images_->MakeColorTable();
    colorTable_ = images_->ColorTable();
    // A second copy of the table as first built, kept apart from colorTable_.
    defaultColorTable_ = colorTable_;
}

bool TDXDraw::Initialized() const { return initialized_; }

bool TDXDraw::Initialize() {
    if (initialized_)
        return true;
    // This is marked before trying, so a failure is final for Ready and showEvent. Only an
    // explicit Initialize call tries again.
    initAttempted_ = true;
    QString error;
    if (!images_->Prepare(&error)) {
        emit InitializationFailed(error);
        return false;
    }
    QImage back(SurfaceWidth, SurfaceHeight, QImage::Format_RGB32);
    QImage front(SurfaceWidth, SurfaceHeight, QImage::Format_RGB32);
    // A null image means the memory for the buffer could not be had.
    if (back.isNull() || front.isNull()) {
        emit InitializationFailed(QStringLiteral("无法创建绘图表面"));
        return false;
    }
    back.fill(Qt::black);
    front.fill(Qt::black);
    back_ = std::move(back);
    front_ = std::move(front);
    // The new buffers are already black, so an earlier recorded fill has nothing left to do.
    fillPending_ = false;
    initialized_ = true;
    update();
    return true;
}

// Makes the buffers lazily, at most once. After a failed attempt every caller returns at once and
// draws nothing.
bool TDXDraw::Ready() {
    if (initialized_)
        return true;
    return !initAttempted_ && Initialize();
}

// Readers see the recorded fill applied, not the frame from before it.
const QImage& TDXDraw::BackBuffer() const {
    ApplyPendingFill();
    return back_;
}

const QImage& TDXDraw::FrontBuffer() const { return front_; }

// Deferring lets Draw drop a fill that a full-surface opaque picture would overwrite anyway. Black
// is written as zero bytes with memset rather than through QImage::fill.
void TDXDraw::ApplyPendingFill() const {
    if (!fillPending_)
        return;
    fillPending_ = false;
    if (fillColour_ == qRgb(0, 0, 0)) {
        std::memset(back_.bits(), 0, static_cast<std::size_t>(back_.sizeInBytes()));
        return;
    }
    back_.fill(fillColour_);
}

// Only the colour is kept here; no pixel changes yet.
void TDXDraw::Fill(std::uint32_t colour) {
    if (!Ready())
        return;
    fillColour_ = FromColourRef(colour);
    fillPending_ = true;
    // Text being drawn must land on the filled buffer, in order.
    if (text_.isActive())
        ApplyPendingFill();
}

void TDXDraw::Draw(int index, std::int32_t x, std::int32_t y, int pattern) {
    // Only pattern 0 is drawn. An unknown index or pattern is ignored without any message.
    if (!Ready() || index < 0 || index >= TDXImageList::Count || pattern != 0)
        return;
    const TDXPictureItem& item = images_->Items(index);
    const std::int64_t width = item.Width();
    const std::int64_t height = item.Height();
    // Clip in 64 bits: positions may be anything a saved game held.
    const std::int64_t left = std::max<std::int64_t>(x, 0);
    const std::int64_t top = std::max<std::int64_t>(y, 0);
    // For example, with x = -10 and width 40, left is 0 and right is 30, so the picture's columns
    // 10 to 39 are shown.
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{x} + width, SurfaceWidth);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{y} + height, SurfaceHeight);
    if (left >= right || top >= bottom)
        return;

    // A picture that is opaque and covers the whole surface replaces every pixel, so the recorded
    // fill is dropped. While a text painter is open, it takes the row-by-row path instead.
    const bool coversAll = left == 0 && top == 0 && right == SurfaceWidth && bottom == SurfaceHeight;
    if (coversAll && item.Opaque() && !text_.isActive()) {
        fillPending_ = false;
        // An exact match in size and row stride lets one copy move the whole buffer.
        if (x == 0 && y == 0 && width == SurfaceWidth && height == SurfaceHeight &&
            item.Prepared().bytesPerLine() == back_.bytesPerLine()) {
            std::memcpy(back_.bits(), item.Prepared().constBits(),
                        static_cast<std::size_t>(back_.sizeInBytes()));
            return;
        }
    } else {
        // The picture covers only part of the surface, or has clear pixels, so the fill must land
        // first.
        ApplyPendingFill();
    }

    const QImage& picture = item.Prepared();
    const qsizetype sourceStride = picture.bytesPerLine();
    const qsizetype destinationStride = back_.bytesPerLine();
    // These are the clipped bounds in the picture's own columns and row, counted from its top-left
    // corner.
    const auto sourceLeft = static_cast<std::int32_t>(left - x);
    const auto sourceRight = static_cast<std::int32_t>(right - x);
    const auto sourceTop = static_cast<int>(top - y);
    const auto rows = static_cast<int>(bottom - top);
    // Both pointers start at the first visible row: source in the picture, destination in back_.
    const uchar* source = picture.constBits() + sourceTop * sourceStride;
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

    // A picture with clear pixels copies only its opaque runs in each row. Each run is clipped to
    // the visible columns from sourceLeft to sourceRight. For example, with x = -10 and sourceLeft
    // = 10, a run over columns 5 to 20 becomes 10 to 20 and lands at back_ columns 0 to 10.
    for (int row = 0; row < rows; ++row, source += sourceStride, destination += destinationStride) {
        const auto* sourcePixels = reinterpret_cast<const QRgb*>(source);
        auto* target = reinterpret_cast<QRgb*>(destination);
        int count = 0;
        // Runs are asked for by the row's index within the picture, not within the surface.
        const TDXPictureItem::Run* runs = item.RowRuns(sourceTop + row, &count);
        for (int i = 0; i < count; ++i) {
            const std::int32_t begin = std::max(runs[i].Begin, sourceLeft);
            const std::int32_t end = std::min(runs[i].End, sourceRight);
            if (begin < end)
                std::memcpy(target + (std::int64_t{x} + begin), sourcePixels + begin,
                            static_cast<std::size_t>(end - begin) * sizeof(QRgb));
        }
    }
}

void TDXDraw::BeginText(const veltrix::TextStyle& style) {
    if (!Ready())
        return;
    // The fill must be in the buffer before any text is drawn over it.
    ApplyPendingFill();
    // A second BeginText restarts the painter with the new style.
    if (text_.isActive())
        text_.end();
    text_.begin(&back_);
    QFont font(QString::fromStdString(style.FontName));
    // The size is set in pixels, so the text does not follow the screen's dots per inch.
    font.setPixelSize(PixelsFromPoints(style.PointSize));
    text_.setFont(font);
    text_.setPen(QColor(FromColourRef(style.Colour)));
    if (style.ClearBrush) {
        text_.setBackgroundMode(Qt::TransparentMode);
    } else {
        // A solid brush keeps its default white box behind the text.
        text_.setBackgroundMode(Qt::OpaqueMode);
        text_.setBackground(Qt::white);
    }
    // TextOut uses this to turn the caller's top edge into Qt's baseline.
    textAscent_ = QFontMetrics(font).ascent();
}

void TDXDraw::TextOut(std::int32_t x, std::int32_t y, const std::string& utf8) {
    // Without a BeginText first, text is silently dropped.
    if (!text_.isActive())
        return;
    const QString text = QString::fromStdString(utf8);
    if (x >= SurfaceWidth || y >= SurfaceHeight)
        return;
    if (x < 0 || y < 0) {
        // Text wholly off the surface is skipped before Qt's int geometry sees it.
        const QFontMetrics metrics(text_.font());
        // Adding the font's widest glyph allows for overhang, so text is skipped only when it is
        // surely out of sight.
        const std::int64_t width = metrics.horizontalAdvance(text) + metrics.maxWidth();
        const std::int64_t height = metrics.height();
        if (std::int64_t{x} + width <= 0 || std::int64_t{y} + height <= 0)
            return;
    }
    // Qt places the baseline at y; the caller names the top-left corner.
    text_.drawText(QPoint(x, y + textAscent_), text);
}

void TDXDraw::ReleaseText() {
    if (text_.isActive())
        text_.end();
}

void TDXDraw::Flip() {
    if (!Ready())
        return;
    // Closing the painter finishes any text in back_ before it is compared.
    ReleaseText();
    ApplyPendingFill();
    const QRegion changed = CopyChangedBlocks();
    if (!changed.isEmpty())
        update(changed.translated(FrameRect().topLeft()));
}

QRegion TDXDraw::CopyChangedBlocks() {
    // Between two ticks only a few cells change: the head, the tail and the
    // food. Handing the window just those keeps the window system's work
    // per tick to a few small rectangles instead of the whole frame.
    constexpr int Block = veltrix::CellSize;
    // Rounding up keeps a narrower last column that does not fill a whole block.
    constexpr int Columns = (SurfaceWidth + Block - 1) / Block;
    const qsizetype stride = back_.bytesPerLine();
    const auto rowBytes = static_cast<std::size_t>(SurfaceWidth) * sizeof(QRgb);
    const uchar* back = back_.constBits();
    uchar* front = front_.bits();
    QRegion changed;
    // The surface is walked in bands Block rows high. Each band keeps its own list of changed
    // columns.
    for (int top = 0; top < SurfaceHeight; top += Block) {
        const int bottom = std::min(top + Block, SurfaceHeight);
        std::array<bool, Columns> dirty{};
        bool any = false;
        for (int y = top; y < bottom; ++y) {
            const uchar* b = back + y * stride;
            const uchar* f = front + y * stride;
            // A row that matches in full needs no check column by column.
            if (std::memcmp(b, f, rowBytes) == 0)
                continue;
            for (int column = 0; column < Columns; ++column) {
                // A column already marked changed needs no further comparing in this band.
                if (dirty[static_cast<std::size_t>(column)])
                    continue;
                const int left = column * Block;
                const auto bytes = static_cast<std::size_t>(std::min(Block, SurfaceWidth - left)) * sizeof(QRgb);
                const qsizetype offset = left * qsizetype{sizeof(QRgb)};
                if (std::memcmp(b + offset, f + offset, bytes) != 0)
                    dirty[static_cast<std::size_t>(column)] = any = true;
            }
        }
        if (!any)
            continue;
        for (int column = 0; column < Columns;) {
            if (!dirty[static_cast<std::size_t>(column)]) {
                ++column;
                continue;
            }
            // A run of neighbouring changed blocks goes as one rectangle.
            const int first = column;
            while (column < Columns && dirty[static_cast<std::size_t>(column)])
                ++column;
            const int left = first * Block;
            const int right = std::min(column * Block, SurfaceWidth);
            const auto bytes = static_cast<std::size_t>(right - left) * sizeof(QRgb);
            // Only the changed blocks are copied. Afterwards front_ matches back_ byte for byte,
            // since every row was compared.
            for (int y = top; y < bottom; ++y) {
                const qsizetype offset = y * stride + left * qsizetype{sizeof(QRgb)};
                std::memcpy(front + offset, back + offset, bytes);
            }
            changed += QRect(left, top, right - left, bottom - top);
        }
    }
    return changed;
}

QRect TDXDraw::FrameRect() const {
    // The surface is centred in the widget. A widget 100 pixels wider than the surface leaves 50
    // on each side, and a smaller one gives a negative offset.
    return QRect((width() - SurfaceWidth) / 2, (height() - SurfaceHeight) / 2, SurfaceWidth, SurfaceHeight);
}

void TDXDraw::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The first showing makes the buffers, unless a drawing call has already tried.
    if (!initialized_ && !initAttempted_)
        Initialize();
}

void TDXDraw::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Repaints show the last presented frame, never a new composition.
    // Scaled copies stay sharp: nearest-neighbour, no smoothing.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect frame = FrameRect();
    const QRegion outside = QRegion(rect()).subtracted(frame);
    // Margins outside the frame take the palette's button colour.
    for (const QRect& part : outside & event->region())
        painter.fillRect(part, palette().button());
    // Only the asked-for parts: after a flip these are the changed cells.
    for (const QRect& part : event->region() & frame) {
        // Before the buffers exist, the frame is shown black.
        if (front_.isNull())
            painter.fillRect(part, Qt::black);
        else
            painter.drawImage(part, front_, part.translated(-frame.topLeft()));
    }
}
