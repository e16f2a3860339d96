#ifndef PLATFORM_QT_CONVERSIONS_H_
#define PLATFORM_QT_CONVERSIONS_H_

#include <string>

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include "platform/color.h"
#include "platform/geometry.h"
#include "platform/image.h"

namespace platform::qt {

QString ToQString(const std::string& text);
std::string ToStdString(const QString& text);

QColor ToQColor(const Color& color);

// A QImage over the image's own pixels, no copy: valid while `image` is unchanged.
QImage WrapImage(const Image& image);
// A copy of `image` in our pixel format.
Image ToImage(const QImage& image);

// Screen rectangles: Qt's top-left origin against the main screen's bottom-left one.
Rect FromQtScreenRect(const QRect& rect);
QRect ToQtScreenRect(const Rect& rect);

// A rectangle inside a parent `parent_height` high: bottom-left origin against top-left.
QRect ToQtChildRect(const Rect& rect, double parent_height);
Rect FromQtChildRect(const QRectF& rect, double parent_height);

}  // namespace platform::qt

#endif  // PLATFORM_QT_CONVERSIONS_H_
