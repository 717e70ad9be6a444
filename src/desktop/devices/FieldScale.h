#pragma once
// Whole-pixel scaling of the field in full screen: every picture pixel
// becomes a square of k x k device pixels, never blurred or stretched.

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QSize>

// Where the field goes in an area of `area` logical pixels on a display of
// `ratio` device pixels per logical one: the largest whole scale that fits
// (at least 1) and the field's rectangle in device pixels, centred.
struct FieldPlace {
    int Scale = 1;
    QRect Device;
};
FieldPlace PlaceField(QSize area, qreal ratio, QSize field);

// The area's size in whole device pixels: a part-pixel at its edge is left
// out, so the field never reaches into what is not the area's.
QSize DevicePixels(QSize area, qreal ratio);

// The logical pixels that cover a device rectangle, rounded outwards.
QRect LogicalCover(const QRect& device, qreal ratio);
// The device pixels that cover a logical rectangle, rounded outwards.
QRect DeviceCover(const QRect& logical, qreal ratio);

// The part `source` of a 32-bit `picture`, each pixel repeated `scale` times
// across and down.
QImage ScaledUp(const QImage& picture, const QRect& source, int scale);
