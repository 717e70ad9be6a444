#pragma once
// The game's three pictures. Each is loaded once from its source and then
// prepared for fast drawing: the tiles get their key colour turned into
// fully transparent pixels and a list of opaque runs per row, so drawing a
// tile is a handful of row copies. Loading can run on a worker thread while
// the window comes up; whoever needs the pictures waits for it.

#include <QImage>
#include <QRgb>
#include <QString>
#include <array>
#include <cstdint>
#include <future>
#include <vector>

#include "core/game/GamePorts.h"

class Sprite {
public:
    QString Source;      // where Load() reads the picture from
    bool Keyed = false;  // pixels of KeyColour are left out when drawn
    QRgb KeyColour = 0;  // compared on RGB only

    const QImage& Picture() const { return picture_; }  // as loaded
    // 32 bits a pixel: opaque pixels as loaded with alpha 255, key pixels 0.
    // Without key pixels it shares the loaded picture's pixels.
    const QImage& Prepared() const { return prepared_; }
    int Width() const { return prepared_.width(); }
    int Height() const { return prepared_.height(); }
    // True when the prepared picture has no transparent pixel at all.
    bool Opaque() const { return opaque_; }

    // One opaque stretch of a prepared row: columns [Begin, End).
    struct Run {
        std::int32_t Begin;
        std::int32_t End;
    };
    // Opaque runs of row y of the prepared picture, left to right.
    const Run* RowRuns(int y, int* count) const;

private:
    friend class SpriteSet;
    QImage picture_;
    QImage prepared_;
    std::vector<Run> runs_;
    std::vector<std::int32_t> rowStart_; // Height()+1 offsets into runs_
    bool opaque_ = false;
};

class SpriteSet {
public:
    static constexpr int Count = 3;

    SpriteSet();

    // The sprite of a picture, by its PictureIndex.
    Sprite& SpriteFor(int index) { return sprites_[static_cast<std::size_t>(index)]; }
    const Sprite& SpriteFor(int index) const { return sprites_[static_cast<std::size_t>(index)]; }

    // Starts reading every picture on a worker thread, unless read already.
    void LoadInBackground();
    // Reads every picture from its Source, or takes what the worker read
    // (once; later calls keep what was read). Returns false and names the
    // first picture that failed.
    bool Load(QString* error = nullptr);
    bool Loaded() const { return loaded_; }
    // Converts the loaded pictures for drawing. Done once, never per frame.
    bool Prepare(QString* error = nullptr);
    bool Prepared() const { return prepared_; }

private:
    struct Reading {
        std::array<QImage, Count> pictures;
        QString error;  // empty when every picture was read
    };
    static Reading Read(const std::array<QString, Count>& sources);

    std::array<Sprite, Count> sprites_;
    std::future<Reading> reading_;
    bool loaded_ = false;
    bool prepared_ = false;
};
