/*
 * Turns the events of a Qt widget into calls on a platform View and paints the view's layer. The
 * widget carries a bare View pointer in a dynamic property, which SetView writes and ViewForWidget
 * reads; handlers look it up afresh, so events arriving after SetView(nullptr) find no view.
 * Mouse, key, wheel and accepted touch events pass through HandToView, while drags and
 * input-method events are handled directly. NativeView owns the widget and lets Qt delete it
 * later.
 */
#include "platform/qt/native_view.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTouchEvent>
#include <QPaintEvent>
#include <QVariant>

#include "platform/layer.h"
#include "platform/text_input.h"
#include "platform/qt/conversions.h"
#include "platform/qt/dragging.h"
#include "platform/qt/event.h"
#include "platform/qt/key_codes.h"
#include "platform/qt/qt_application.h"
#include "platform/qt/text_input.h"
#include "platform/view.h"
#include "platform/window.h"

namespace platform::qt {

namespace {

constexpr char kViewProperty[] = "platform.view";

// Whether `view` takes touches of the device that made `event`.
bool AcceptsTouches(const View& view, const QTouchEvent& event) {
  // An event without a device counts as indirect, like one from a touchpad.
  const bool direct =
      event.device() && event.device()->type() == QInputDevice::DeviceType::TouchScreen;
  return view.AllowedTouchTypes() & (direct ? kTouchTypeMaskDirect : kTouchTypeMaskIndirect);
}

// Hands `event` to `hook` of the widget's view, if it still has one.
template <typename Hook>
void HandToView(QWidget* widget, QEvent* event, Hook hook) {
  // Accepted even when no view is left, so that Qt does not offer the event to the parent widget.
  event->accept();
  View* view = ViewForWidget(widget);
  if (!view)
    return;
  // Native holds bare pointers, and the QEvent belongs to Qt: it is good only during this call.
  Event::Native native{widget, event};
  hook(*view, Event(native));
}

// Tells a view's window when the keyboard focus comes to the view by the user's doing.
class FocusWatcher : public QObject {
 public:
  // One watcher serves every NativeView, since it keeps no state. An event filter must live in the
  // same thread as the widgets it watches.
  static FocusWatcher* Get() {
    static FocusWatcher* watcher = new FocusWatcher();
    return watcher;
  }

 protected:
  // QObject methods:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::FocusIn)
      return false;
    // The cast holds because the filter is installed only on widgets, in NativeView's constructor.
    View* view = ViewForWidget(static_cast<QWidget*>(watched));
    if (Window* window = view ? view->GetWindow() : nullptr)
      window->NoteFirstResponder(view);
    // False lets the event go on to the widget, whose focusInEvent runs after this filter.
    return false;
  }
};

class ViewWidget : public QWidget {
 public:
  ViewWidget() {
    // Without tracking, Qt sends moves only while a button is down, and MouseMoved would not be
    // called.
    setMouseTracking(true);
    // Qt fills no background, so whatever paintEvent leaves unpainted shows what lies behind the
    // widget.
    setAttribute(Qt::WA_NoSystemBackground);
  }

 protected:
  // QWidget methods:
  bool event(QEvent* event) override {
    switch (event->type()) {
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::TouchCancel:
        return Touch(static_cast<QTouchEvent*>(event));
      default:
        return QWidget::event(event);
    }
  }
  void paintEvent(QPaintEvent* event) override {
    View* view = ViewForWidget(this);
    if (!view || !view->WantsLayer() || !view->GetLayer())
      return;
    const Layer& layer = *view->GetLayer();
    QPainter painter(this);
    const QRect target = ToQtChildRect(layer.Frame(), view->Frame().height);
    if (layer.BackgroundColor())
      painter.fillRect(target & event->rect(), ToQColor(*layer.BackgroundColor()));
    const Image& contents = layer.Contents();
    if (contents.IsEmpty())
      return;
    const QImage image = WrapImage(contents);
    // At equal sizes only the dirty part is copied, unscaled. With the target at (10, 20) sized
    // 100 x 50 and an event rectangle of (0, 0) sized 30 x 40, dirty is (10, 20) sized 20 x 20,
    // and its source in the image starts at (0, 0).
    if (image.size() == target.size()) {
      const QRect dirty = target & event->rect();
      painter.drawImage(dirty.topLeft(), image, dirty.translated(-target.topLeft()));
    } else {
      // The sizes differ, so the whole image is scaled to the target.
      painter.drawImage(target, image);
    }
  }

  void mousePressEvent(QMouseEvent* event) override {
    // The view becomes first responder before it sees the click. That call may detach the view, so
    // HandToView looks it up again.
    if (View* view = ViewForWidget(this); view && view->AcceptsFirstResponder()) {
      if (Window* window = view->GetWindow(); window && window->FirstResponder() != view)
        window->MakeFirstResponder(view);
    }
    HandToView(this, event, [](View& view, const Event& e) { view.MouseDown(e); });
  }
  // Qt sends this in place of the second press; without it the view would get a MouseUp with no
  // MouseDown before it.
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    HandToView(this, event, [](View& view, const Event& e) { view.MouseDown(e); });
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    HandToView(this, event, [](View& view, const Event& e) { view.MouseUp(e); });
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (event->buttons() == Qt::NoButton)
      HandToView(this, event, [](View& view, const Event& e) { view.MouseMoved(e); });
    else
      HandToView(this, event, [](View& view, const Event& e) { view.MouseDragged(e); });
  }
  void enterEvent(QEnterEvent* event) override {
    HandToView(this, event, [](View& view, const Event& e) { view.MouseEntered(e); });
  }
  void leaveEvent(QEvent* event) override {
    HandToView(this, event, [](View& view, const Event& e) { view.MouseExited(e); });
  }
  void wheelEvent(QWheelEvent* event) override {
    HandToView(this, event, [](View& view, const Event& e) { view.ScrollWheel(e); });
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (IsModifierKey(event->key()))
      HandToView(this, event, [](View& view, const Event& e) { view.FlagsChanged(e); });
    else
      HandToView(this, event, [](View& view, const Event& e) { view.KeyDown(e); });
  }
  void keyReleaseEvent(QKeyEvent* event) override {
    if (IsModifierKey(event->key()))
      HandToView(this, event, [](View& view, const Event& e) { view.FlagsChanged(e); });
    else
      HandToView(this, event, [](View& view, const Event& e) { view.KeyUp(e); });
  }
  void dragEnterEvent(QDragEnterEvent* event) override {
    AnswerDrag(event, [](View& view, const DraggingInfo& info) {
      return view.DraggingEntered(info);
    });
  }
  void dragMoveEvent(QDragMoveEvent* event) override {
    AnswerDrag(event, [](View& view, const DraggingInfo& info) {
      return view.DraggingUpdated(info);
    });
  }
  void dragLeaveEvent(QDragLeaveEvent* event) override {
    if (View* view = ViewForWidget(this))
      view->DraggingExited();
  }
  void dropEvent(QDropEvent* event) override {
    View* view = ViewForWidget(this);
    // Only a drop the view has performed is accepted; a missing view or a false answer refuses it.
    if (view && view->PerformDragOperation(ToDraggingInfo(*event, *this)))
      event->acceptProposedAction();
    else
      event->ignore();
  }
  // Tab goes to the view like any other key.
  bool focusNextPrevChild(bool next) override { return false; }
  // Before Qt asks the focused widget whether it takes input-method events: it does while its
  // view has an input context, so that Qt commits a composition when the focus moves away.
  void focusInEvent(QFocusEvent* event) override {
    View* view = ViewForWidget(this);
    setAttribute(Qt::WA_InputMethodEnabled, view && view->InputContext());
    QWidget::focusInEvent(event);
  }
  void inputMethodEvent(QInputMethodEvent* event) override {
    View* view = ViewForWidget(this);
    if (TextInputContext* context = view ? view->InputContext() : nullptr)
      DeliverInputMethodEvent(*context->Client(), *event);
    event->accept();
  }
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override {
    View* view = ViewForWidget(this);
    TextInputContext* context = view ? view->InputContext() : nullptr;
    // Without an input context Qt is told that input methods are off; other queries get QWidget's
    // default answers.
    if (!context)
      return query == Qt::ImEnabled ? QVariant(false) : QWidget::inputMethodQuery(query);
    return AnswerInputMethodQuery(*context->Client(), query, *this);
  }

 private:
  // Touches the view does not take are refused, and Qt makes mouse input of them.
  bool Touch(QTouchEvent* event) {
    const View* view = ViewForWidget(this);
    if (!view || !AcceptsTouches(*view, *event)) {
      event->ignore();
      return false;
    }
    // The states of all points combined: if one finger lands while another moves, TouchesBegan
    // runs first and TouchesMoved second, both with the same event.
    const QEventPoint::States states = event->touchPointStates();
    if (event->type() == QEvent::TouchCancel) {
      HandToView(this, event, [](View& view, const Event& e) { view.TouchesCancelled(e); });
      return true;
    }
    // Each hook may take the view away; HandToView looks it up again.
    if (states & QEventPoint::Pressed)
      HandToView(this, event, [](View& view, const Event& e) { view.TouchesBegan(e); });
    if (states & QEventPoint::Updated)
      HandToView(this, event, [](View& view, const Event& e) { view.TouchesMoved(e); });
    if (states & QEventPoint::Released)
      HandToView(this, event, [](View& view, const Event& e) { view.TouchesEnded(e); });
    // Also reached when all points are stationary and no hook has run.
    event->accept();
    return true;
  }

  // Accepts `event` with the operation `hook` answers, or refuses it.
  template <typename Hook>
  void AnswerDrag(QDropEvent* event, Hook hook) {
    View* view = ViewForWidget(this);
    const unsigned operation =
        view ? hook(*view, ToDraggingInfo(*event, *this)) : kDragOperationNone;
    if (operation == kDragOperationNone) {
      event->ignore();
      return;
    }
    // The view's choice replaces the proposed action. accept() keeps it, whereas
    // acceptProposedAction() would put the proposal back.
    event->setDropAction(ToDropAction(operation));
    event->accept();
  }
};

}  // namespace

NativeView::NativeView(QWidget* widget) : widget_(widget) {
  // A child hidden explicitly does not appear along with its parent; SetParent decides when it
  // shows.
  widget_->hide();
  widget_->installEventFilter(FocusWatcher::Get());
}

NativeView::~NativeView() {
  // Without the Qt application the widgets are gone with the window system.
  if (!widget_ || !QCoreApplication::instance())
    return;
  // The view goes first, because hiding and reparenting can send events that must no longer reach
  // it. Deletion is deferred as this may run inside one of the widget's own handlers.
  SetView(nullptr);
  widget_->hide();
  widget_->setParent(nullptr);
  widget_->deleteLater();
}

std::unique_ptr<NativeView> NativeView::MakePlain() {
  // Qt aborts if a widget is made before the application object.
  EnsureQtApplication();
  return std::make_unique<NativeView>(new ViewWidget());
}

void NativeView::SetView(View* view) {
  // An invalid QVariant removes the property. Nothing tracks the view's lifetime, so the pointer
  // must be cleared before the view dies.
  widget_->setProperty(kViewProperty, view ? QVariant::fromValue(static_cast<void*>(view))
                                           : QVariant());
}

void NativeView::SetParent(QWidget* parent, bool visible) {
  // Changing the parent hides the widget, so visibility is set again below. Without a parent it
  // stays hidden, as showing it would open a window of its own.
  widget_->setParent(parent);
  if (!parent)
    return;
  widget_->raise();
  widget_->setVisible(visible);
}

View* ViewForWidget(const QWidget* widget) {
  // A widget without the property yields null, so any non-null widget may be asked.
  return static_cast<View*>(widget->property(kViewProperty).value<void*>());
}

}  // namespace platform::qt
