/*
 * Fits the field into a full-screen area at a whole scale and maps rectangles between logical and
 * device pixels, rounding outwards. It also enlarges part of a picture by repeating pixels.
 * PlaceField measures the area in whole device pixels through DevicePixels. The two cover
 * functions let a caller turn a repaint region from one pixel space into the other without leaving
 * edge pixels out.
 */
#include "desktop/devices/FieldScale.h"

#include <QRgb>
#include <algorithm>
#include <cmath>
#include <cstring>

QSize DevicePixels(QSize area, qreal ratio) {
    return {static_cast<int>(std::floor(area.width() * ratio)), static_cast<int>(std::floor(area.height() * ratio))};
}

FieldPlace PlaceField(QSize area, qreal ratio, QSize field) {
    const QSize device = DevicePixels(area, ratio);
    const int scale = std::max({1, std::min(device.width() / field.width(), device.height() / field.height())});
    // An area smaller than the field (a tiny screen) shows its middle.
    const QSize scaled = field * scale;
    // Example: a 1920 x 1080 area at ratio 1 with a 502 x 576 field gives scale min(3, 1) = 1,
    // placed at ((1920 - 502) / 2, (1080 - 576) / 2) = (709, 252).
    return {scale, QRect(QPoint((device.width() - scaled.width()) / 2, (device.height() - scaled.height()) / 2), scaled)};
}

QRect LogicalCover(const QRect& device, qreal ratio) {
    const int left = static_cast<int>(std::floor(device.left() / ratio));
    const int top = static_cast<int>(std::floor(device.top() / ratio));
    // right() is the last pixel inside, so right() + 1 is the far edge. At ratio 1.5 a device span
    // from 0 to 2 gives a logical span from 0 to ceil(3 / 1.5) = 2.
    const int right = static_cast<int>(std::ceil((device.right() + 1) / ratio));
    const int bottom = static_cast<int>(std::ceil((device.bottom() + 1) / ratio));
    return {left, top, right - left, bottom - top};
}

QRect DeviceCover(const QRect& logical, qreal ratio) {
    const int left = static_cast<int>(std::floor(logical.left() * ratio));
    const int top = static_cast<int>(std::floor(logical.top() * ratio));
    const int right = static_cast<int>(std::ceil((logical.right() + 1) * ratio));
    const int bottom = static_cast<int>(std::ceil((logical.bottom() + 1) * ratio));
    return {left, top, right - left, bottom - top};
}

QImage ScaledUp(const QImage& picture, const QRect& source, int scale) {
    // The source is clipped to the picture first, so a part reaching past its edges yields only
    // what exists.
    const QRect part = source & picture.rect();
    if (part.isEmpty())
        return {};
    if (scale == 1)
        return picture.copy(part);
    // RGB32 matches the 32-bit QRgb reads and writes done row by row below.
    QImage scaled(part.size() * scale, QImage::Format_RGB32);
    const auto rowBytes = static_cast<std::size_t>(scaled.width()) * sizeof(QRgb);
    for (int y = 0; y < part.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(picture.constScanLine(part.top() + y)) + part.left();
        auto* first = reinterpret_cast<QRgb*>(scaled.scanLine(y * scale));
        for (int x = 0; x < part.width(); ++x)
            std::fill_n(first + x * scale, scale, from[x]);
        // The other rows of the same picture row are copies of the first.
        for (int copy = 1; copy < scale; ++copy)
            std::memcpy(scaled.scanLine(y * scale + copy), first, rowBytes);
    }
    return scaled;
}
