/*
 * Converts strings, colours, images and rectangles between the platform's types and Qt's. The
 * rectangle functions flip the y axis, because Qt measures down from the top and the platform up
 * from the bottom. Image decoding and scaling work on a QImage and come back through ToImage.
 */
#include "platform/qt/conversions.h"

#include <cmath>

#include <QGuiApplication>
#include <QScreen>

namespace platform {

namespace qt {

namespace {

// The main screen's top-left corner and height in Qt's coordinates.
QRect MainScreenGeometry() {
  QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen the empty rectangle has zero origin and height, so the flip is made about y
  // 0.
  return screen ? screen->geometry() : QRect();
}

int Round(double value) {
  // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
  return static_cast<int>(std::lround(value));
}

}  // namespace

QString ToQString(const std::string& text) {
  return QString::fromStdString(text);
}

std::string ToStdString(const QString& text) {
  return text.toStdString();
}

QColor ToQColor(const Color& color) {
  return QColor::fromRgbF(color.red, color.green, color.blue, color.alpha);
}

QImage WrapImage(const Image& image) {
  return QImage(image.Data(), image.Width(), image.Height(), image.Stride(),
                QImage::Format_ARGB32_Premultiplied);
}

Image ToImage(const QImage& image) {
  const QImage converted = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return Image(converted.width(), converted.height(), converted.bytesPerLine(),
               converted.constBits());
}

Rect FromQtScreenRect(const QRect& rect) {
  const QRect main = MainScreenGeometry();
  // On a main screen 1080 high at the origin, y 100 and height 200 give 1080 - 300 = 780.
  // ToQtScreenRect turns the top edge, 980, back into 100.
  return {static_cast<double>(rect.x() - main.x()),
          static_cast<double>(main.y() + main.height() - (rect.y() + rect.height())),
          static_cast<double>(rect.width()), static_cast<double>(rect.height())};
}

QRect ToQtScreenRect(const Rect& rect) {
  const QRect main = MainScreenGeometry();
  return QRect(Round(rect.x) + main.x(), main.y() + main.height() - Round(rect.MaxY()),
               Round(rect.width), Round(rect.height));
}

QRect ToQtChildRect(const Rect& rect, double parent_height) {
  return QRect(Round(rect.x), Round(parent_height - rect.MaxY()), Round(rect.width),
               Round(rect.height));
}

Rect FromQtChildRect(const QRectF& rect, double parent_height) {
  // Nothing is rounded here, unlike in ToQtChildRect. In a parent 100 high, y 70 and height 20
  // give 10.
  return {rect.x(), parent_height - (rect.y() + rect.height()), rect.width(), rect.height()};
}

}  // namespace qt

Image Image::FromEncodedData(const void* data, size_t size) {
  QImage decoded;
  // Null, empty or undecodable data gives an empty image.
  if (!data || size == 0 ||
      !decoded.loadFromData(static_cast<const uchar*>(data), static_cast<int>(size)))
    return Image();
  return qt::ToImage(decoded);
}

Image Image::ScaledTo(int width, int height) const {
  if (width <= 0 || height <= 0 || IsEmpty())
    return Image();
  return qt::ToImage(
      qt::WrapImage(*this).scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

}  // namespace platform
