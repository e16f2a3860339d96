/*
 * Connects a windowless CEF browser to an OpenGL view: it turns mouse, wheel, touch and key events
 * into CEF events and answers accessibility queries from the tree the browser sends. Positions go
 * from window points to device pixels with the origin at the top left, then to the page's logical
 * units. The browser is looked up through the browser window for each event, so input is dropped
 * before a browser exists and after Detach. Keys pass through a text input client that is created
 * once there is a browser. The renderer supplies the popup's place and the spin of the picture.
 */
#include "browser/browser_opengl_view.h"

#include <GL/gl.h>

#include <string>

#include "browser/browser_window.h"
#include "browser/main_context.h"
#include "browser/osr_accessibility_helper.h"
#include "browser/osr_accessibility_node.h"
#include "browser/osr_ax_node_object.h"
#include "browser/osr_event_translator.h"
#include "browser/osr_renderer.h"
#include "browser/text_input_client_osr_mac.h"
#include "common/geometry_util.h"
#include "platform/window.h"

namespace client {

namespace {

// SetDeviceScaleFactor ignores a factor outside these bounds, which are themselves allowed; it
// does not clamp it.
constexpr float kMinDeviceScaleFactor = 1.0f;
constexpr float kMaxDeviceScaleFactor = 4.0f;
// The Caps Lock key's code.
constexpr uint16_t kKeyCodeCapsLock = 57;

// CEF key events carry a single UTF-16 unit, so only the first is kept. An empty string gives 0,
// and a character outside the basic plane gives its high surrogate.
char16_t FirstUnit(const std::string& utf8) {
  const std::u16string& utf16 = CefString(utf8).ToString16();
  return utf16.empty() ? 0 : utf16[0];
}

uint32_t ModifiersOf(const platform::Event& event) {
  return OsrEventTranslator::GetModifiers(event.Type(), event.ModifierFlags(),
                                          event.KeyCode());
}

}  // namespace

// Both pointers are kept without ownership. Detach must be called before either object goes away.
BrowserOpenGLView::BrowserOpenGLView(const platform::Rect& frame,
                                     BrowserWindow* browser_window,
                                     OsrRenderer* renderer)
    : platform::OpenGLView(frame, platform::OpenGLPixelFormat{true, 32}),
      browser_window_(browser_window),
      renderer_(renderer) {
  ResetDragDrop();
  RegisterForDraggedTypes();
}

BrowserOpenGLView::~BrowserOpenGLView() {
  // The observer and the wheel monitor both capture this, so each must be removed before the
  // view's memory is gone.
  ObserveBackingProperties(nullptr);
  if (end_wheel_monitor_)
    platform::Event::RemoveMonitor(*end_wheel_monitor_);
}

// Cuts the ties to the browser while the view itself may live on. From here GetBrowser returns
// null and the popup helpers report no popup, so late events fall through. The text input client
// is told separately, because it was given the browser itself.
void BrowserOpenGLView::Detach() {
  renderer_ = nullptr;
  browser_window_ = nullptr;
  if (text_input_client_)
    text_input_client_->Detach();
  accessibility_helper_.reset();
}

void BrowserOpenGLView::UpdateAccessibilityTree(CefRefPtr<CefValue> value) {
  // The first tree creates the helper and later ones update it. Until then accessibility queries
  // go to the base class and location updates are dropped.
  if (!accessibility_helper_)
    accessibility_helper_ = std::make_unique<OsrAccessibilityHelper>(value, GetBrowser());
  else
    accessibility_helper_->UpdateAccessibilityTree(value);
  platform::AccessibilityPostNotification(this, platform::kAccessibilityValueChangedNotification);
}

void BrowserOpenGLView::UpdateAccessibilityLocation(CefRefPtr<CefValue> value) {
  if (!accessibility_helper_)
    return;
  accessibility_helper_->UpdateAccessibilityLocation(value);
  platform::AccessibilityPostNotification(this, platform::kAccessibilityValueChangedNotification);
}

platform::AccessibilityValue BrowserOpenGLView::AccessibilityAttributeValue(
    const std::string& attribute) {
  // Without a tree the base class answers. With one, the view presents itself as a group whose
  // only child is the root node; a tree without a root gives empty strings and no children.
  if (!accessibility_helper_)
    return platform::OpenGLView::AccessibilityAttributeValue(attribute);
  OsrAXNode* root = accessibility_helper_->GetRootNode();
  if (attribute == platform::kAccessibilityRoleAttribute)
    return std::string(platform::kAccessibilityGroupRole);
  if (attribute == platform::kAccessibilityDescriptionAttribute)
    return root ? root->description().ToString() : std::string();
  if (attribute == platform::kAccessibilityValueAttribute)
    return root ? root->value().ToString() : std::string();
  if (attribute == platform::kAccessibilityRoleDescriptionAttribute)
    return platform::AccessibilityRoleDescription(platform::kAccessibilityGroupRole);
  if (attribute == platform::kAccessibilityChildrenAttribute) {
    std::vector<platform::AccessibilityObject*> children;
    if (root)
      children.push_back(root->GetNativeAccessibleObject(nullptr).get());
    return platform::AccessibilityUnignoredChildren(children);
  }
  return platform::OpenGLView::AccessibilityAttributeValue(attribute);
}

platform::AccessibilityObject* BrowserOpenGLView::AccessibilityFocusedUIElement() {
  OsrAXNode* focused = accessibility_helper_ ? accessibility_helper_->GetFocusedNode() : nullptr;
  return focused ? focused->GetNativeAccessibleObject(nullptr).get() : nullptr;
}

// Null before the browser is created and after Detach, so each caller has to check.
CefRefPtr<CefBrowser> BrowserOpenGLView::GetBrowser() const {
  return browser_window_ ? browser_window_->GetBrowser() : nullptr;
}

void BrowserOpenGLView::SetDeviceScaleFactor(float device_scale_factor) {
  if (device_scale_factor == device_scale_factor_ ||
      device_scale_factor < kMinDeviceScaleFactor || device_scale_factor > kMaxDeviceScaleFactor)
    return;
  // Stored before the browser is told, so that the new factor is in place if CEF asks for the
  // screen or the view size during these calls. It is stored without a browser too: going from 1
  // to 2 takes effect, while 0.5 or 5 leaves the old factor.
  device_scale_factor_ = device_scale_factor;
  if (CefRefPtr<CefBrowser> browser = GetBrowser()) {
    browser->GetHost()->NotifyScreenInfoChanged();
    browser->GetHost()->WasResized();
  }
}

void BrowserOpenGLView::ResetDeviceScaleFactor() {
  const platform::Window* window = GetWindow();
  // A view that is in no window counts as unscaled.
  SetDeviceScaleFactor(window ? float(window->BackingScaleFactor()) : 1.0f);
}

// The way back from GetMouseEvent, without the popup offset. In a view 800 high with factor and
// backing scale both 2, page point (10, 20) is device (20, 40), then view (10, 20) from the top,
// and the flip gives (10, 780).
platform::Point BrowserOpenGLView::ConvertPagePointToView(int x, int y) const {
  const platform::Point point = ConvertPointFromBacking(
      {double(LogicalToDevice(x, device_scale_factor_)),
       double(LogicalToDevice(y, device_scale_factor_))});
  return {point.x, Bounds().height - point.y};
}

void BrowserOpenGLView::ObserveBackingProperties(const platform::Window* window) {
  platform::NotificationCenter& center = platform::NotificationCenter::Default();
  // The old observer goes first, so at most one is registered and a former window can no longer
  // change the factor. Passing null only stops observing.
  if (backing_observer_)
    center.RemoveObserver(*backing_observer_);
  backing_observer_.reset();
  if (window) {
    backing_observer_ =
        center.AddObserver(platform::kWindowDidChangeBackingPropertiesNotification, window,
                           [this](const platform::Notification&) { ResetDeviceScaleFactor(); });
  }
}

bool BrowserOpenGLView::AcceptsFirstResponder() const {
  return GetBrowser() != nullptr;
}

bool BrowserOpenGLView::BecomeFirstResponder() {
  CefRefPtr<CefBrowser> browser = GetBrowser();
  if (!browser)
    return false;
  browser->GetHost()->SetFocus(true);
  // Called for its effect: it creates the input context now that there is a browser. KeyDown drops
  // keys as long as there is no context.
  InputContext();
  return platform::OpenGLView::BecomeFirstResponder();
}

bool BrowserOpenGLView::ResignFirstResponder() {
  CefRefPtr<CefBrowser> browser = GetBrowser();
  if (!browser)
    return false;
  browser->GetHost()->SetFocus(false);
  return platform::OpenGLView::ResignFirstResponder();
}

void BrowserOpenGLView::MouseDown(const platform::Event& event) {
  switch (event.Type()) {
    case platform::EventType::kRightMouseDown:
      // Shift with the right button turns the picture instead.
      if (event.ModifierFlags() & platform::kEventModifierFlagShift) {
        // Both positions start equal, so the first move turns the picture only by the distance
        // covered since the press.
        cur_mouse_pos_ = last_mouse_pos_ = event.LocationInView(*this);
        rotating_ = true;
        return;
      }
      SendMouseClick(event, MBT_RIGHT, false);
      return;
    case platform::EventType::kOtherMouseDown:
      SendMouseClick(event, MBT_MIDDLE, false);
      return;
    default:
      SendMouseClick(event, MBT_LEFT, false);
  }
}

void BrowserOpenGLView::MouseUp(const platform::Event& event) {
  switch (event.Type()) {
    case platform::EventType::kRightMouseUp:
      // The flag decides, not Shift, which may have been let go by now. The browser never saw the
      // press of this turn, so the release is kept from it as well.
      if (rotating_) {
        if (renderer_)
          renderer_->SetSpin(0, 0);
        rotating_ = false;
        SetNeedsDisplay(true);
        return;
      }
      SendMouseClick(event, MBT_RIGHT, true);
      return;
    case platform::EventType::kOtherMouseUp:
      SendMouseClick(event, MBT_MIDDLE, true);
      return;
    default:
      SendMouseClick(event, MBT_LEFT, true);
  }
}

void BrowserOpenGLView::MouseDragged(const platform::Event& event) {
  // Takes the same path as a plain move, so a drag either turns the picture or reaches the page as
  // a mouse move.
  MouseMoved(event);
}

void BrowserOpenGLView::MouseMoved(const platform::Event& event) {
  if (!rotating_) {
    SendMouseMove(event);
    return;
  }
  cur_mouse_pos_ = event.LocationInView(*this);
  // The renderer may be gone while a drag goes on.
  if (renderer_) {
    // The step since the last event, not since the press: from (100, 50) to (104, 47) adds 4 and
    // -3.
    renderer_->IncrementSpin(float(cur_mouse_pos_.x - last_mouse_pos_.x),
                             float(cur_mouse_pos_.y - last_mouse_pos_.y));
  }
  last_mouse_pos_ = cur_mouse_pos_;
  SetNeedsDisplay(true);
}

void BrowserOpenGLView::MouseEntered(const platform::Event& event) {
  MouseMoved(event);
}

void BrowserOpenGLView::MouseExited(const platform::Event& event) {
  CefRefPtr<CefBrowser> browser = GetBrowser();
  // The last argument marks this as the mouse leaving the view, so the page can end its hover
  // state.
  if (browser)
    browser->GetHost()->SendMouseMoveEvent(GetMouseEvent(event), true);
}

void BrowserOpenGLView::SendMouseMove(const platform::Event& event) {
  CefRefPtr<CefBrowser> browser = GetBrowser();
  if (browser)
    browser->GetHost()->SendMouseMoveEvent(GetMouseEvent(event), false);
}

void BrowserOpenGLView::SendMouseClick(const platform::Event& event,
                                       cef_mouse_button_type_t button,
                                       bool up) {
  CefRefPtr<CefBrowser> browser = GetBrowser();
  if (!browser)
    return;
  const CefMouseEvent mouse_event = GetMouseEvent(event);
  // Tested without the popup offset, since popup_rect is where the popup is drawn. The event above
  // already carries the corrected place.
  const platform::Point point = ConvertPointToBacking(GetClickPointForEvent(event));
  const bool over_popup = IsOverPopupWidget(int(point.x), int(point.y));
  if (!up) {
    // Remembered until the release, which is judged by where its press began.
    was_last_mouse_down_on_view_ = !over_popup;
  } else if (was_last_mouse_down_on_view_ && over_popup &&
             (GetPopupXOffset() != 0 || GetPopupYOffset() != 0)) {
    // A press on the page released over a popup that was moved to fit: dropped.
    return;
  }
  browser->GetHost()->SendMouseClickEvent(mouse_event, button, up, event.ClickCount());
}

void BrowserOpenGLView::ScrollWheel(const platform::Event& event) {
  const unsigned phase = event.Phase();
  if (phase == platform::kEventPhaseBegan) {
    scroll_end_sent_ = false;
    // The monitor sees wheel events before they are dispatched to a view, so the end of a gesture
    // reaches the browser even if the view is not the one to receive it. One monitor at a time is
    // enough.
    if (!end_wheel_monitor_) {
      end_wheel_monitor_ = platform::Event::AddLocalMonitorForEventsMatchingMask(
          platform::kEventMaskScrollWheel,
          [this](const platform::Event& wheel) { ShortCircuitScrollWheelEvent(wheel); });
    }
  }
  // The monitor already sent this end of the gesture.
  if ((phase & (platform::kEventPhaseEnded | platform::kEventPhaseCancelled)) &&
      std::exchange(scroll_end_sent_, false))
    return;
  SendScrollWheelEvent(event);
}

void BrowserOpenGLView::ShortCircuitScrollWheelEvent(const platform::Event& event) {
  // Other phases take the normal path through ScrollWheel, and the monitor stays in place for the
  // end.
  if (!(event.Phase() & (platform::kEventPhaseEnded | platform::kEventPhaseCancelled)))
    return;
  SendScrollWheelEvent(event);
  scroll_end_sent_ = true;
  // The monitor lasts for one gesture; the next one to begin installs a new one.
  if (end_wheel_monitor_) {
    platform::Event::RemoveMonitor(*end_wheel_monitor_);
    end_wheel_monitor_.reset();
  }
}

void BrowserOpenGLView::SendScrollWheelEvent(const platform::Event& event) {
  CefRefPtr<CefBrowser> browser = GetBrowser();
  if (!browser)
    return;
  browser->GetHost()->SendMouseWheelEvent(GetMouseEvent(event),
                                          int(event.ScrollingPointDeltaX()),
                                          int(event.ScrollingPointDeltaY()));
}

void BrowserOpenGLView::KeyDown(const platform::Event& event) {
  if (!GetBrowser() || !text_input_context_)
    return;
  // The calls keep this order: the client prepares, the input method handles the key and may
  // compose text, and only then is the result sent. A change of modifiers skips the input method
  // and goes on to touch emulation alone.
  if (event.Type() != platform::EventType::kFlagsChanged && text_input_client_) {
    // The client sends what the key typed once the input method is done with it.
    text_input_client_->HandleKeyEventBeforeTextInputClient();
    text_input_context_->HandleEvent(event);
    text_input_client_->HandleKeyEventAfterTextInputClient(GetKeyEvent(event));
  }
  if (MainContext::Get()->TouchEventsEnabled())
    ToggleTouchEmulation(event);
}

platform::TextInputContext* BrowserOpenGLView::InputContext() {
  // A client made before there is a browser would never have one.
  if (!text_input_context_ && GetBrowser()) {
    // The client comes first because the context is built on a pointer to it, so the client must
    // stay alive as long as the context does.
    text_input_client_ = std::make_unique<CefTextInputClientOSRMac>(GetBrowser());
    text_input_context_ = std::make_unique<platform::TextInputContext>(text_input_client_.get());
  }
  return text_input_context_.get();
}

void BrowserOpenGLView::ChangeCompositionRange(const CefRange& range,
                                               const std::vector<CefRect>& character_bounds) {
  if (text_input_client_)
    text_input_client_->ChangeCompositionRange(range, character_bounds);
}

void BrowserOpenGLView::KeyUp(const platform::Event& event) {
  CefRefPtr<CefBrowser> browser = GetBrowser();
  if (!browser)
    return;
  CefKeyEvent key_event = GetKeyEvent(event);
  // GetKeyEvent leaves the type to its caller.
  key_event.type = KEYEVENT_KEYUP;
  browser->GetHost()->SendKeyEvent(key_event);
}

void BrowserOpenGLView::FlagsChanged(const platform::Event& event) {
  // The platform reports a modifier's press and its release with the same event type. The modifier
  // flags and the key code together tell which of the two it is.
  if (OsrEventTranslator::IsKeyUpEvent(event.Type(), event.ModifierFlags(), event.KeyCode()))
    KeyUp(event);
  else
    KeyDown(event);
}

void BrowserOpenGLView::ToggleTouchEmulation(const platform::Event& event) {
  if (event.Type() != platform::EventType::kFlagsChanged || event.KeyCode() != kKeyCodeCapsLock)
    return;
  // Caps Lock works as the switch: direct touches are accepted while it is on. Only that bit
  // changes, so other allowed touch types stay as they are.
  if (event.ModifierFlags() & platform::kEventModifierFlagCapsLock)
    SetAllowedTouchTypes(AllowedTouchTypes() | platform::kTouchTypeMaskDirect);
  else
    SetAllowedTouchTypes(AllowedTouchTypes() & ~platform::kTouchTypeMaskDirect);
}

void BrowserOpenGLView::FrameSizeChanged(const platform::Size& old_size) {
  // The view takes its new size also before there is a browser to tell.
  if (CefRefPtr<CefBrowser> browser = GetBrowser())
    browser->GetHost()->WasResized();
}

void BrowserOpenGLView::TouchesBegan(const platform::Event& event) {
  SendTouchEvent(event, platform::kTouchPhaseBegan);
}

void BrowserOpenGLView::TouchesMoved(const platform::Event& event) {
  SendTouchEvent(event, platform::kTouchPhaseMoved);
}

void BrowserOpenGLView::TouchesEnded(const platform::Event& event) {
  SendTouchEvent(event, platform::kTouchPhaseEnded);
}

void BrowserOpenGLView::TouchesCancelled(const platform::Event& event) {
  SendTouchEvent(event, platform::kTouchPhaseCancelled);
}

void BrowserOpenGLView::SendTouchEvent(const platform::Event& event, unsigned phase) {
  CefRefPtr<CefBrowser> browser = GetBrowser();
  if (!browser)
    return;
  const uint32_t modifiers = ModifiersOf(event);
  const platform::Rect bounds = Bounds();
  for (const platform::Touch& touch : event.TouchesMatchingPhase(phase, *this)) {
    // The touch's place in this view, origin top left, in device pixels.
    const platform::Point point = ConvertPointToBacking(
        {touch.normalized_position.x * bounds.width,
         Frame().height - touch.normalized_position.y * bounds.height});
    CefTouchEvent touch_event;
    // The same identity in each phase lets the browser follow one finger from its start to its
    // end.
    touch_event.id = touch.identity;
    touch_event.type = OsrEventTranslator::GetTouchPhase(phase);
    touch_event.x = float(DeviceToLogical(int(point.x), device_scale_factor_));
    touch_event.y = float(DeviceToLogical(int(point.y), device_scale_factor_));
    touch_event.modifiers = modifiers;
    touch_event.pointer_type = CEF_POINTER_TYPE_TOUCH;
    browser->GetHost()->SendTouchEvent(touch_event);
  }
}

void BrowserOpenGLView::DrawRect(const platform::Rect& dirty_rect) {
  // Once there is a browser this clears nothing, as that would wipe out its picture.
  if (GetBrowser())
    return;
  const cef_color_t color = MainContext::Get()->GetBackgroundColor();
  // The colour is packed as ARGB and OpenGL wants fractions: 0xFF204080 gives about 0.125, 0.251
  // and 0.502. The alpha byte is not used; the background is drawn opaque.
  glClearColor(float((color >> 16) & 0xFF) / 255.0f, float((color >> 8) & 0xFF) / 255.0f,
               float(color & 0xFF) / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

platform::Point BrowserOpenGLView::GetClickPointForEvent(const platform::Event& event) const {
  const platform::Point point = ConvertPointFromView(event.LocationInWindow(), nullptr);
  // Flips y from the bottom to the top as the origin: 100 in a view 800 high becomes 700.
  return {point.x, Frame().height - point.y};
}

CefMouseEvent BrowserOpenGLView::GetMouseEvent(const platform::Event& event) const {
  const platform::Point point = ConvertPointToBacking(GetClickPointForEvent(event));
  int x = int(point.x);
  int y = int(point.y);
  // The offset is applied before the conversion to logical units, because the popup rectangles are
  // in device pixels. With no popup under it, device (600, 400) at factor 2 becomes (300, 200).
  ApplyPopupOffset(x, y);
  CefMouseEvent mouse_event;
  mouse_event.x = DeviceToLogical(x, device_scale_factor_);
  mouse_event.y = DeviceToLogical(y, device_scale_factor_);
  mouse_event.modifiers = ModifiersOf(event);
  return mouse_event;
}

CefKeyEvent BrowserOpenGLView::GetKeyEvent(const platform::Event& event) const {
  CefKeyEvent key_event;
  // A change of modifiers types nothing, so both character fields stay zero.
  if (event.Type() != platform::EventType::kFlagsChanged) {
    key_event.character = FirstUnit(event.Characters());
    key_event.unmodified_character = FirstUnit(event.CharactersIgnoringModifiers());
  }
  key_event.native_key_code = event.KeyCode();
  key_event.modifiers = ModifiersOf(event);
  return key_event;
}

bool BrowserOpenGLView::IsOverPopupWidget(int x, int y) const {
  // Takes device pixels. Without a renderer no point is over a popup.
  return renderer_ && renderer_->popup_rect().Contains(x, y);
}

int BrowserOpenGLView::GetPopupXOffset() const {
  // How far the popup was moved to fit: wanted at x 1200 but drawn at 1080 gives 120. Zero means
  // that it is drawn where the browser put it.
  return renderer_ ? renderer_->original_popup_rect().x - renderer_->popup_rect().x : 0;
}

int BrowserOpenGLView::GetPopupYOffset() const {
  return renderer_ ? renderer_->original_popup_rect().y - renderer_->popup_rect().y : 0;
}

void BrowserOpenGLView::ApplyPopupOffset(int& x, int& y) const {
  if (!IsOverPopupWidget(x, y))
    return;
  // Moves a point on the drawn popup to where the browser believes the popup is. With an offset of
  // 120, x 1100 becomes 1220. Points elsewhere are left alone.
  x += GetPopupXOffset();
  y += GetPopupYOffset();
}

}  // namespace client
