#ifndef PLATFORM_QT_NATIVE_VIEW_H_
#define PLATFORM_QT_NATIVE_VIEW_H_

#include <memory>

#include <QPointer>
#include <QWidget>

namespace platform {

class View;

namespace qt {

// The widget of one view: made with the view, deleted (later, so that it may go from
// inside its own event handlers) when the view goes.
class NativeView {
 public:
  // Takes `widget`, which has no parent.
  explicit NativeView(QWidget* widget);
  NativeView(const NativeView&) = delete;
  NativeView& operator=(const NativeView&) = delete;
  ~NativeView();

  // The plain view's widget: paints the view's layer and hands input to its hooks.
  static std::unique_ptr<NativeView> MakePlain();

  QWidget* widget() const { return widget_; }

  // Ties the widget to `view`, or unties it (null).
  void SetView(View* view);
  // Puts the widget into `parent` (in front of its other children), or takes it out (null).
  void SetParent(QWidget* parent, bool visible);

 private:
  QPointer<QWidget> widget_;
};

// The view that `widget` belongs to, or null.
View* ViewForWidget(const QWidget* widget);

}  // namespace qt
}  // namespace platform

#endif  // PLATFORM_QT_NATIVE_VIEW_H_
