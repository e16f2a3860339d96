/*
 * Implements the tree of views on top of Qt widgets. A view keeps its frame in its superview's
 * coordinates with y growing upwards, and ApplyGeometry turns that into a widget rectangle
 * measured from the top, so a change of the superview's height moves the widgets of its subviews
 * even if their frames stay. Views own their subviews through shared pointers, while superview_ is
 * a bare pointer back that detaching and destruction clear. The default event handlers pass mouse,
 * wheel and key events up the chain of superviews.
 */
#include "platform/view.h"

#include <algorithm>

#include "platform/application.h"
#include "platform/exception.h"
#include "platform/layer.h"
#include "platform/qt/conversions.h"
#include "platform/qt/native_view.h"
#include "platform/qt/native_window.h"
#include "platform/window.h"

namespace platform {

namespace {

// The view's origin in its window's content coordinates.
Point OriginInWindow(const View* view) {
  Point origin;
  // The sum includes the root view's own frame. A null view gives 0, 0, so the conversions below
  // take null to mean window coordinates.
  for (; view; view = view->Superview()) {
    origin.x += view->Frame().x;
    origin.y += view->Frame().y;
  }
  return origin;
}

// Device pixels per point where `view` shows.
double BackingScale(const View* view) {
  const Window* window = view->GetWindow();
  return window ? window->BackingScaleFactor() : 1.0;
}

// One axis of a superview's size change, shared evenly among the flexible parts.
void Autoresize(double delta, bool min_margin, bool sizable, bool max_margin, double& position,
                double& length) {
  // Counts the flexible parts. If the superview grows by 30 while the width and the far margin are
  // flexible, each gets 15; the far margin's part is not stored, since it is simply the space left
  // over.
  const int flexible = min_margin + sizable + max_margin;
  if (flexible == 0 || delta == 0)
    return;
  const double share = delta / flexible;
  if (min_margin)
    position += share;
  // A shrinking superview can take the length down to zero but not below.
  if (sizable)
    length = std::max(0.0, length + share);
}

}  // namespace

View::View(const Rect& frame) : View(frame, qt::NativeView::MakePlain()) {}

View::View(const Rect& frame, std::unique_ptr<qt::NativeView> native)
    : native_(std::move(native)), frame_(frame) {
  native_->SetView(this);
  ApplyGeometry();
}

View::~View() {
  // The layer is shared and may outlive this view, so its pointer back has to go.
  if (layer_)
    layer_->SetHost(nullptr);
  for (const std::shared_ptr<View>& subview : subviews_) {
    // Subviews held elsewhere live on. Their widgets must leave this one first, because Qt deletes
    // child widgets together with their parent.
    subview->superview_ = nullptr;
    subview->native_->SetParent(nullptr, false);
  }
  subviews_.clear();
}

void View::SetFrame(const Rect& frame) {
  const Size old_size = frame_.GetSize();
  frame_ = frame;
  ApplyGeometry();
  // A mere move ends here: the layer, the subviews and FrameSizeChanged are concerned with the
  // size alone.
  if (old_size == frame_.GetSize())
    return;
  if (layer_)
    layer_->SetFrame(Bounds());
  // frame_ must already hold the new size, since the subviews read it back and compare it with the
  // old one.
  ResizeSubviewsWithOldSize(old_size);
  FrameSizeChanged(old_size);
}

Size View::FittingSize() const {
  const QSize hint = native_->widget()->sizeHint();
  if (!hint.isValid())
    return {};
  return {double(hint.width()), double(hint.height())};
}

void View::SetFrameOrigin(const Point& origin) {
  SetFrame({origin.x, origin.y, frame_.width, frame_.height});
}

void View::SetFrameSize(const Size& size) {
  SetFrame({frame_.x, frame_.y, size.width, size.height});
}

void View::ResizeSubviewsWithOldSize(const Size& old_size) {
  for (const std::shared_ptr<View>& subview : subviews_) {
    // Both branches place the subview's widget again, the first through SetFrame, even when its
    // frame does not change.
    if (autoresizes_subviews_)
      subview->ResizeWithOldSuperviewSize(old_size);
    else
      subview->ApplyGeometry();  // the flipped origin moved
  }
}

void View::ResizeWithOldSuperviewSize(const Size& old_size) {
  // Needs a superview, whose frame already has its new size.
  const Size new_size = superview_->Frame().GetSize();
  Rect frame = frame_;
  const unsigned mask = autoresizing_mask_;
  Autoresize(new_size.width - old_size.width, mask & kViewMinXMargin, mask & kViewWidthSizable,
             mask & kViewMaxXMargin, frame.x, frame.width);
  // With only kViewMinYMargin set, a superview growing from 100 to 140 moves y from 10 to 50,
  // which keeps the distance to the top edge.
  Autoresize(new_size.height - old_size.height, mask & kViewMinYMargin,
             mask & kViewHeightSizable, mask & kViewMaxYMargin, frame.y, frame.height);
  SetFrame(frame);
}

void View::ApplyGeometry() {
  // The height turns y round: in a superview 200 high, a frame with y 20 and height 50 has its top
  // at 200 - 70 = 130. Without a superview, MaxY() as the height puts the top at 0.
  const double parent_height = superview_ ? superview_->frame_.height : frame_.MaxY();
  native_->widget()->setGeometry(qt::ToQtChildRect(frame_, parent_height));
}

void View::AddSubview(std::shared_ptr<View> view) {
  if (!view || view.get() == this)
    return;
  // The parameter holds a reference, so leaving the old superview cannot destroy the view.
  view->RemoveFromSuperview();
  view->superview_ = this;
  subviews_.push_back(view);
  // Qt hides a widget whose parent changes, so whether to show it again is passed along.
  view->native_->SetParent(native_->widget(), !view->hidden_);
  view->ApplyGeometry();
}

void View::RemoveFromSuperview() {
  if (superview_)
    superview_->DetachSubview(this);
}

void View::DetachSubview(View* view) {
  auto found = std::find_if(subviews_.begin(), subviews_.end(),
                            [view](const std::shared_ptr<View>& subview) {
                              return subview.get() == view;
                            });
  if (found == subviews_.end())
    return;
  // The list may hold the last reference; this one keeps the view alive until the end of the
  // function, past the erase.
  const std::shared_ptr<View> keep = *found;
  // The window is told before the links are cut, while the view is still part of its tree.
  if (Window* window = GetWindow())
    window->ForgetFirstResponder(view);
  view->superview_ = nullptr;
  view->native_->SetParent(nullptr, false);
  subviews_.erase(found);
}

Window* View::GetWindow() const {
  const View* root = this;
  // The window is looked up at the root of the tree, so subviews need no update when the tree
  // moves to another window.
  while (root->superview_)
    root = root->superview_;
  return root->window_;
}

void View::SetHidden(bool hidden) {
  hidden_ = hidden;
  // A widget without a parent would open as a window of its own if made visible; until AddSubview,
  // only the flag is kept.
  if (native_->widget()->parentWidget())
    native_->widget()->setVisible(!hidden);
}

void View::SetWantsLayer(bool wants_layer) {
  wants_layer_ = wants_layer;
  // An existing layer is kept, and turning the wish off does not remove it.
  if (wants_layer && !layer_)
    SetLayer(Layer::Create());
  SetNeedsDisplay(true);
}

void View::SetLayer(std::shared_ptr<Layer> layer) {
  // The old layer is released before the new one is attached, so setting the same layer again
  // still leaves it with this host.
  if (layer_)
    layer_->SetHost(nullptr);
  layer_ = std::move(layer);
  if (layer_) {
    layer_->SetHost(this);
    layer_->SetFrame(Bounds());
  }
  SetNeedsDisplay(true);
}

void View::SetNeedsDisplay(bool needs_display) {
  // Passing false does nothing; an update already asked for is not withdrawn.
  if (needs_display)
    native_->widget()->update();
}

void View::SetNeedsDisplayInRect(const Rect& rect) {
  // The rectangle is in this view's own coordinates, so it is flipped against this view's height,
  // not the superview's.
  native_->widget()->update(qt::ToQtChildRect(rect, frame_.height));
}

Point View::ConvertPointFromView(const Point& point, const View* view) const {
  const Point from = OriginInWindow(view);
  const Point to = OriginInWindow(this);
  // Goes by way of window coordinates: (5, 5) in a view at (100, 50) is (85, 45) in a view at (20,
  // 10).
  return {point.x + from.x - to.x, point.y + from.y - to.y};
}

Point View::ConvertPointToView(const Point& point, const View* view) const {
  const Point from = OriginInWindow(this);
  const Point to = OriginInWindow(view);
  return {point.x + from.x - to.x, point.y + from.y - to.y};
}

Point View::ConvertPointToBacking(const Point& point) const {
  const double scale = BackingScale(this);
  return {point.x * scale, point.y * scale};
}

Point View::ConvertPointFromBacking(const Point& point) const {
  const double scale = BackingScale(this);
  return {point.x / scale, point.y / scale};
}

Rect View::ConvertRectToBacking(const Rect& rect) const {
  const double scale = BackingScale(this);
  return {rect.x * scale, rect.y * scale, rect.width * scale, rect.height * scale};
}

Rect View::ConvertRectFromBacking(const Rect& rect) const {
  const double scale = BackingScale(this);
  return {rect.x / scale, rect.y / scale, rect.width / scale, rect.height / scale};
}

void View::SetAllowedTouchTypes(unsigned types) {
  allowed_touch_types_ = types;
  // Qt delivers touch events only to widgets with this attribute; the types themselves are just
  // stored.
  native_->widget()->setAttribute(Qt::WA_AcceptTouchEvents, types != 0);
}

void View::EnterFullScreenMode(const Screen& screen, const FullScreenModeOptions& options) {
  Window* window = GetWindow();
  Application* application = Application::Shared();
  if (!window || full_screen_)
    return;
  // The options are checked before anything changes, so the exception leaves the window and the
  // application as they were.
  if (options.application_presentation_options) {
    const std::string error =
        PresentationOptionsError(*options.application_presentation_options);
    if (!error.empty())
      throw Exception(kInvalidArgumentException, error);
  }
  // Read before the new options are set; the native window keeps the value, and ExitFullScreen
  // returns it to be restored.
  const unsigned options_before = application ? application->PresentationOptions() : 0;
  window->native().EnterFullScreen(screen, options_before);
  full_screen_ = true;
  if (application && options.application_presentation_options)
    application->SetPresentationOptions(*options.application_presentation_options);
}

void View::ExitFullScreenModeWithOptions() {
  Window* window = GetWindow();
  if (!full_screen_)
    return;
  // Cleared before the test for a window, so a view that has left its window meanwhile can enter
  // full screen again later.
  full_screen_ = false;
  if (!window)
    return;
  const unsigned options_before = window->native().ExitFullScreen();
  if (Application* application = Application::Shared())
    application->SetPresentationOptions(options_before);
}

void View::RegisterForDraggedTypes() {
  native_->widget()->setAcceptDrops(true);
}

void View::MouseDown(const Event& event) {
  if (superview_)
    superview_->MouseDown(event);
}

void View::MouseUp(const Event& event) {
  if (superview_)
    superview_->MouseUp(event);
}

void View::MouseDragged(const Event& event) {
  if (superview_)
    superview_->MouseDragged(event);
}

void View::ScrollWheel(const Event& event) {
  if (superview_)
    superview_->ScrollWheel(event);
}

void View::KeyDown(const Event& event) {
  // Unlike the other events here, a key press that reaches the root view goes on to the window.
  if (superview_)
    superview_->KeyDown(event);
  else if (window_)
    window_->KeyDown(event);
}

void View::KeyUp(const Event& event) {
  if (superview_)
    superview_->KeyUp(event);
}

void View::FlagsChanged(const Event& event) {
  if (superview_)
    superview_->FlagsChanged(event);
}

}  // namespace platform
