/*
 * Sets the pointer's shape through Qt's application-wide override cursor. Set records the cursor
 * in g_current, which CurrentCursor returns, with the arrow standing in before the first Set.
 */
#include "platform/cursor.h"

#include <QCursor>
#include <QGuiApplication>

#include "platform/qt/qt_application.h"

namespace platform {

namespace {

const Cursor* g_current = nullptr;

Qt::CursorShape QtShape(Cursor::Shape shape) {
  switch (shape) {
    case Cursor::Shape::kArrow:
      return Qt::ArrowCursor;
    case Cursor::Shape::kIBeam:
      return Qt::IBeamCursor;
    case Cursor::Shape::kPointingHand:
      return Qt::PointingHandCursor;
  }
  return Qt::ArrowCursor;
}

}  // namespace

const Cursor& Cursor::ArrowCursor() {
  // Never deleted, so references to it and g_current stay valid until the process ends.
  static const Cursor* cursor = new Cursor(Shape::kArrow);
  return *cursor;
}

const Cursor& Cursor::IBeamCursor() {
  static const Cursor* cursor = new Cursor(Shape::kIBeam);
  return *cursor;
}

const Cursor& Cursor::PointingHandCursor() {
  static const Cursor* cursor = new Cursor(Shape::kPointingHand);
  return *cursor;
}

const Cursor& Cursor::CurrentCursor() {
  return g_current ? *g_current : ArrowCursor();
}

void Cursor::Set() const {
  qt::EnsureQtApplication();
  // Qt stacks override cursors: the first Set pushes one and later calls replace it, so the stack
  // does not grow.
  if (g_current)
    QGuiApplication::changeOverrideCursor(QCursor(QtShape(shape_)));
  else
    QGuiApplication::setOverrideCursor(QCursor(QtShape(shape_)));
  g_current = this;
}

}  // namespace platform
