#pragma once
// The drawing surface: a 502 x 576 back buffer composed by the game and a
// front picture presented in the window.

#include <QFont>
#include <QImage>
#include <QRegion>
#include <QRgb>
#include <QWidget>
#include <bitset>
#include <memory>

#include "core/game/GameState.h"
#include "core/game/GamePorts.h"

class QPainter;
class SpriteSet;
class Sprite;

class GameSurface : public QWidget, public veltrix::DrawingSurface {
    Q_OBJECT
public:
    static constexpr int SurfaceWidth = 502;
    static constexpr int SurfaceHeight = 576;

    explicit GameSurface(QWidget* parent = nullptr);
    ~GameSurface() override;

    // Starts reading the pictures on a worker, so that they are ready by the
    // time the window first shows.
    void StartLoadingPictures();
    // Creates the back buffer and prepares the pictures. Runs by itself at
    // the first showing; emits InitializationFailed when it cannot.
    bool Initialize();
    bool Initialized() const;

    // Both are null until Initialize() has succeeded.
    const QImage& BackBuffer() const;
    const QImage& FrontBuffer() const;
    SpriteSet& Sprites();

    // Drawing before Initialize() tries to initialise once; if that failed
    // the calls do nothing, like drawing on a lost surface.
    void Clear() override;
    void Fill(QRgb colour);
    void Draw(veltrix::PictureIndex picture, std::int32_t x, std::int32_t y) override;
    void DrawText(const veltrix::TextStyle& style, std::int32_t x, std::int32_t y, const std::string& utf8) override;
    void Flip() override;

    // In full screen the field is drawn at the largest whole scale that fits,
    // centred on black, with the margin text above it.
    void SetFullScreen(bool on);
    bool FullScreen() const { return fullScreen_; }
    // The line drawn in the margin above the field in full screen.
    void SetMarginText(const QString& text);
    QString MarginText() const { return marginText_; }

signals:
    void InitializationFailed(const QString& message);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool Ready();
    // A fill is held back until something needs its pixels, so one that the
    // opaque background wholly covers next costs nothing.
    void ApplyPendingFill() const;
    // The surface in blocks of one cell (the right and bottom ones narrower).
    static constexpr int Block = veltrix::CellSize;
    static constexpr int BlockColumns = (SurfaceWidth + Block - 1) / Block;
    static constexpr int BlockRows = (SurfaceHeight + Block - 1) / Block;
    using Blocks = std::bitset<BlockColumns * BlockRows>;

    void DrawBase(const Sprite& item);
    // Marks the blocks under a rectangle as drawn on.
    void Touch(int left, int top, int right, int bottom);
    void TouchAll() const;
    template <typename Visit>
    static void ForEachBlock(const Blocks& blocks, Visit visit);
    static void CopyRect(QImage& to, const QImage& from, const QRect& rect);
    // Copies the blocks of the back buffer that differ from the front
    // picture into it; returns them, in surface coordinates.
    QRegion CopyChangedBlocks();
    // Where the surface sits in the widget: centred.
    QRect FrameRect() const;
    // The parts of the widget that show the changed surface blocks.
    QRegion WidgetRegion(const QRegion& surfaceRegion) const;
    void PaintFullScreen(QPainter& painter, const QRegion& asked) const;
    // Where the margin text goes: the margin above the field, or the top
    // line when the margin is thinner than one.
    QRect MarginTextRect(qreal ratio) const;
    QFont MarginFont() const;

    std::unique_ptr<SpriteSet> images_;
    mutable QImage back_;
    QImage front_;
    mutable bool fillPending_ = false;
    // The back buffer is this whole-surface picture except in baseDirty_
    // (null when unknown).
    mutable const Sprite* base_ = nullptr;
    Blocks baseDirty_;
    // Blocks of the back buffer drawn on since the last flip.
    mutable Blocks touched_;
    mutable QRgb fillColour_ = 0;
    bool initialized_ = false;
    bool initAttempted_ = false;
    bool fullScreen_ = false;
    QString marginText_;
};
