/*
 * Loads the three pictures, on a worker thread or on the caller's, and turns each into a form
 * ready for drawing. LoadInBackground starts one asynchronous Read over copies of the sources.
 * Load waits for that future once and moves the pictures into the sprites. Prepare calls Load
 * first, then builds each sprite's run table and prepared image. The loaded_ and prepared_ flags
 * make repeat calls return at once.
 */
#include "desktop/devices/SpriteSet.h"

#include <QCoreApplication>
#include <QImageReader>
#include <algorithm>

// The count is the gap between neighbouring offsets, and y must lie in 0..Height()-1 because there
// is no bounds check; with rowStart_ {0,1,3}, y=1 gives two runs starting at runs_[1].
const Sprite::Run* Sprite::RowRuns(int y, int* count) const {
    const auto begin = rowStart_[static_cast<std::size_t>(y)];
    *count = rowStart_[static_cast<std::size_t>(y) + 1] - begin;
    return runs_.data() + begin;
}

// Background stays unkeyed, so Prepare gives each of its rows one full-width run.
SpriteSet::SpriteSet() {
    // Filled by picture name: the rules draw by these names.
    auto& body = sprites_[veltrix::PictureBody];
    body.Source = QStringLiteral(":/body.png");
    body.Keyed = true;
    body.KeyColour = qRgb(0, 128, 0);

    auto& food = sprites_[veltrix::PictureFood];
    food.Source = QStringLiteral(":/food.png");
    food.Keyed = true;
    food.KeyColour = qRgb(255, 0, 0);

    auto& background = sprites_[veltrix::PictureBackground];
    background.Source = QStringLiteral(":/background.png");
}

// Static and given copied strings, so it touches no SpriteSet member while on the worker thread.
// It stops at the first failure, leaving the later pictures null.
SpriteSet::Reading SpriteSet::Read(const std::array<QString, Count>& sources) {
    Reading reading;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        QImageReader reader(sources[i]);
        reading.pictures[i] = reader.read();
        if (reading.pictures[i].isNull()) {
            reading.error = QCoreApplication::translate("SpriteSet", "无法载入游戏图片 %1（%2）").arg(sources[i], reader.errorString());
            break;
        }
    }
    return reading;
}

void SpriteSet::LoadInBackground() {
    // valid() stays true from the start of a read until Load takes its result, so a second call
    // never starts a second read.
    if (loaded_ || reading_.valid())
        return;
    std::array<QString, Count> sources;
    for (std::size_t i = 0; i < sources.size(); ++i)
        sources[i] = sprites_[i].Source;
    reading_ = std::async(std::launch::async, &SpriteSet::Read, sources);
}

bool SpriteSet::Load(QString* error) {
    if (loaded_)
        return true;
    LoadInBackground();
    // get() blocks until the worker ends and spends the future, so after a failure the next Load
    // starts a fresh read.
    Reading reading = reading_.get();
    if (!reading.error.isEmpty()) {
        if (error)
            *error = reading.error;
        return false;
    }
    // Pictures are moved in only once all were read, so a failed read leaves the sprites as they
    // were.
    for (std::size_t i = 0; i < sprites_.size(); ++i)
        sprites_[i].picture_ = std::move(reading.pictures[i]);
    loaded_ = true;
    return true;
}

bool SpriteSet::Prepare(QString* error) {
    if (prepared_)
        return true;
    if (!Load(error))
        return false;
    for (auto& item : sprites_) {
        // Pictures have no alpha of their own; only the key makes holes.
        // 32-bit opaque pixels already carry alpha 255.
        const QImage source32 = item.picture_.convertToFormat(QImage::Format_RGB32);
        if (source32.isNull()) {
            if (error)
                *error = QCoreApplication::translate("SpriteSet", "无法准备游戏图片 %1").arg(item.Source);
            return false;
        }
        // Both sides are masked, so alpha bits in KeyColour or in a pixel never stop a match.
        const QRgb key = item.KeyColour & RGB_MASK;
        const int width = source32.width();
        item.runs_.clear();
        item.rowStart_.assign(static_cast<std::size_t>(source32.height()) + 1, 0);
        for (int y = 0; y < source32.height(); ++y) {
            const auto* source = reinterpret_cast<const QRgb*>(source32.constScanLine(y));
            item.rowStart_[static_cast<std::size_t>(y)] = static_cast<std::int32_t>(item.runs_.size());
            // -1 means no run is open; in a 5-wide row whose key sits at x=2 this yields {0,2} and
            // {3,5}.
            int runBegin = -1;
            for (int x = 0; x < width; ++x) {
                const bool hole = item.Keyed && (source[x] & RGB_MASK) == key;
                if (!hole && runBegin < 0)
                    runBegin = x;
                if (hole && runBegin >= 0) {
                    item.runs_.push_back({runBegin, x});
                    runBegin = -1;
                }
            }
            if (runBegin >= 0)
                item.runs_.push_back({runBegin, width});
        }
        // The closing offset lets RowRuns count the last row.
        item.rowStart_.back() = static_cast<std::int32_t>(item.runs_.size());
        // The size check catches rows made only of key pixels, which add no run and so pass
        // all_of.
        item.opaque_ = std::all_of(item.runs_.begin(), item.runs_.end(),
                                   [&](const Sprite::Run& run) {
                                       return run.Begin == 0 && run.End == width;
                                   }) &&
                       item.runs_.size() == static_cast<std::size_t>(source32.height());
        if (item.opaque_) {
            // The background's megabyte is held once, not twice.
            item.prepared_ = source32;
            continue;
        }
        QImage prepared = source32.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (prepared.isNull()) {
            if (error)
                *error = QCoreApplication::translate("SpriteSet", "无法准备游戏图片 %1").arg(item.Source);
            return false;
        }
        // Zero is a fully transparent premultiplied pixel; the others keep alpha 255 from the
        // RGB32 conversion.
        for (int y = 0; y < prepared.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(prepared.scanLine(y));
            for (int x = 0; x < width; ++x)
                if ((row[x] & RGB_MASK) == key)
                    row[x] = 0u;
        }
        item.prepared_ = std::move(prepared);
    }
    prepared_ = true;
    return true;
}
