// The keyboard filter, the warning overlay and the clipboard clearing of the client handler.

#include "mac/VekTessary/Source/client_handler_mac.h"

#include <log4cxx/logger.h>

#include "mac/VekTessary/Source/client_handler_mac_key_filter.h"
#include "platform/layer.h"
#include "platform/pasteboard.h"
#include "platform/window.h"
#include "shared/browser/client_handler.h"
#include "shared/vek_configuration.h"

namespace client {

namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("com.vek.kx.ClientHandler");

// Width and height follow the superview (or superlayer).
constexpr unsigned kSizesWithSuperview = platform::kViewWidthSizable | platform::kViewHeightSizable;

// One overlay for the whole process; main thread only.
std::shared_ptr<platform::View> m_messageView;
// Despite its name, this is true while the overlay is up, not while keys are held. It changes
// together with m_messageView and is what KeyFilter::Decide gets as `overlay_shown`.
bool m_bCommandShiftDown = false;

void ShowOverlay(CefRefPtr<CefBrowser> browser) {
  auto* browser_view = static_cast<platform::View*>(browser->GetHost()->GetWindowHandle());
  platform::Window* window = browser_view ? browser_view->GetWindow() : nullptr;
  platform::View* content_view = window ? window->ContentView() : nullptr;

  // The controller is a temporary that is gone after this statement; the shared pointer keeps its
  // view alive.
  std::shared_ptr<platform::View> overlay = WarningOverlay().view();
  overlay->SetFrame(content_view ? content_view->Bounds() : platform::Rect());
  if (content_view) {
    content_view->AddSubview(overlay);
    content_view->SetNeedsDisplay(true);
  }
  // The keyboard focus goes to the browser's view, so that Escape still arrives at OnPreKeyEvent
  // and can take the overlay away.
  if (browser_view)
    browser_view->BecomeFirstResponder();
  m_bCommandShiftDown = true;
  m_messageView = overlay;
}

// Does no harm when no overlay is up. The view must leave its superview before the pointer is
// cleared, as the pointer is the only way back to it.
void RemoveOverlay() {
  if (m_messageView)
    m_messageView->RemoveFromSuperview();
  m_messageView = nullptr;
  m_bCommandShiftDown = false;
}

}  // namespace

Invisbutton::Invisbutton(const platform::Rect& frame) : platform::Button(frame) {
  SetTransparent(true);
}

WarningOverlay::WarningOverlay()
    : view_(std::make_shared<platform::View>(platform::Rect())) {
  AwakeFromNib();
}

// The view still has an empty frame here, so the layer and the button start with no size. Their
// sizing masks make them grow when ShowOverlay sets the view's frame.
void WarningOverlay::AwakeFromNib() {
  std::shared_ptr<platform::Layer> white = platform::Layer::Create();
  white->SetFrame(view_->Bounds());
  white->SetBackgroundColor(platform::Color::White());
  white->SetAutoresizingMask(kSizesWithSuperview);
  white->SetOpaque(true);

  view_->SetLayer(platform::Layer::Create());
  view_->SetWantsLayer(true);
  view_->SetLayer(white);

  auto button = std::make_shared<Invisbutton>(view_->Bounds());
  button->SetAutoresizingMask(kSizesWithSuperview);
  view_->AddSubview(button);
}

bool ClientHandler::OnPreKeyEvent(CefRefPtr<CefBrowser> browser,
                                  const CefKeyEvent& event,
                                  CefEventHandle os_event,
                                  bool* is_keyboard_shortcut) {
  // The event's type is not read, so a key's press and release are decided by the same rules. The
  // permission is looked up anew for each event.
  const KeyAction action = KeyFilter::Decide(
      {event.modifiers, event.character, event.native_key_code},
      VekConfiguration::get()->getPermission("AllowPrintScreen"), m_bCommandShiftDown);
  switch (action) {
    case KeyAction::kPassToPage:
      return false;
    case KeyAction::kSwallow:
      return true;
    case KeyAction::kTerminate:
      TerminateApp(browser, 0);
    case KeyAction::kShowOverlay:
      // A second overlay would take the first one's place in m_messageView and leave the first in
      // the window, out of RemoveOverlay's reach.
      if (!m_messageView)
        ShowOverlay(browser);
      return true;
    case KeyAction::kRemoveOverlay:
      RemoveOverlay();
      return true;
  }
  return false;
}

// What is cleared is the system's general clipboard, including anything other applications put
// there. `clear` is not read.
void ClientHandler::ClearCache(bool clear) {
  if (ClientHandler::logger->isDebugEnabled())
    LOG4CXX_DEBUG(ClientHandler::logger, "ClearCache: clearing cache");
  platform::Pasteboard::General().ClearContents();
}

}  // namespace client
