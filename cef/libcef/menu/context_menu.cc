/*
 * Carries one right click from the page query to a shown menu and on to the chosen command. Open
 * sends the query, OnPagePoint builds the parameters and the model, Run has them shown, and
 * Execute and Dismiss finish the job. What belongs to one menu travels in a shared Shown record
 * that the callbacks hold, while they hold the ContextMenu itself weakly, so an answer that comes
 * after its destruction does nothing.
 */
#include "libcef/menu/context_menu.h"

#include <atomic>
#include <functional>

#include "libcef/menu/context_menu_params_impl.h"
#include "libcef/menu/menu_model_impl.h"
#include "libcef/menu/platform_menu.h"
#include "platform/main_thread.h"
#include "platform/view.h"

namespace cef_internal {

namespace {

// Answers RunContextMenu once, on the main thread; dropped unanswered it cancels.
class RunContextMenuCallbackImpl : public CefRunContextMenuCallback {
 public:
  using Chosen = std::function<void(int command_id, cef_event_flags_t event_flags)>;

  RunContextMenuCallbackImpl(Chosen chosen, platform::Closure cancelled)
      : chosen_(std::move(chosen)), cancelled_(std::move(cancelled)) {}
  ~RunContextMenuCallbackImpl() override { Cancel(); }

  // Makes every later answer do nothing (the handler did not take the menu).
  void Disarm() { answered_ = true; }

  // CefRunContextMenuCallback methods:
  void Continue(int command_id, cef_event_flags_t event_flags) override {
    // exchange returns the old value, so of several answers, even from different threads, the
    // first alone posts a task. After Continue, the destructor's Cancel reads true and stops. The
    // task gets its own copy of chosen_ because this object may be gone when it runs.
    if (!answered_.exchange(true))
      platform::PostToMainThread([chosen = chosen_, command_id, event_flags] {
        chosen(command_id, event_flags);
      });
  }
  void Cancel() override {
    if (!answered_.exchange(true))
      platform::PostToMainThread(cancelled_);
  }

 private:
  const Chosen chosen_;
  const platform::Closure cancelled_;
  std::atomic<bool> answered_{false};

  IMPLEMENT_REFCOUNTING(RunContextMenuCallbackImpl);
};

// The framework's own items for what the menu was opened on.
void AddDefaultItems(CefMenuModel& model, CefContextMenuParams& params, CefBrowser& browser) {
  // The first match wins: an editable field gets the editing items even when text is selected, and
  // a selection elsewhere hides Back and Forward. The link and media flags add no items of their
  // own.
  const int flags = params.GetTypeFlags();
  if (flags & CM_TYPEFLAG_EDITABLE) {
    model.AddItem(MENU_ID_UNDO, "&Undo");
    model.AddItem(MENU_ID_REDO, "&Redo");
    model.AddSeparator();
    model.AddItem(MENU_ID_CUT, "Cu&t");
    model.AddItem(MENU_ID_COPY, "&Copy");
    model.AddItem(MENU_ID_PASTE, "&Paste");
    model.AddSeparator();
    model.AddItem(MENU_ID_SELECT_ALL, "Select &all");
  } else if (flags & CM_TYPEFLAG_SELECTION) {
    model.AddItem(MENU_ID_COPY, "&Copy");
  } else if (flags & (CM_TYPEFLAG_PAGE | CM_TYPEFLAG_FRAME)) {
    model.AddItem(MENU_ID_BACK, "&Back");
    // SetEnabled looks the item up by its id, so it has to come after AddItem. Without history the
    // item stays in the menu, disabled.
    model.SetEnabled(MENU_ID_BACK, browser.CanGoBack());
    model.AddItem(MENU_ID_FORWARD, "&Forward");
    model.SetEnabled(MENU_ID_FORWARD, browser.CanGoForward());
  }
}

// Back and Forward act on the browser and work without a frame, so they are tried before the null
// check; the editing commands need a frame. An id found in neither switch, such as one a client
// added, does nothing.
void RunDefaultCommand(CefBrowser& browser, CefFrame* frame, int command_id) {
  switch (command_id) {
    case MENU_ID_BACK:
      return browser.GoBack();
    case MENU_ID_FORWARD:
      return browser.GoForward();
  }
  if (!frame)
    return;
  switch (command_id) {
    case MENU_ID_UNDO:
      return frame->Undo();
    case MENU_ID_REDO:
      return frame->Redo();
    case MENU_ID_CUT:
      return frame->Cut();
    case MENU_ID_COPY:
      return frame->Copy();
    case MENU_ID_PASTE:
      return frame->Paste();
    case MENU_ID_SELECT_ALL:
      return frame->SelectAll();
  }
}

}  // namespace

struct ContextMenu::Shown {
  CefRefPtr<CefBrowser> browser;
  CefRefPtr<CefFrame> frame;
  CefRefPtr<CefContextMenuParams> params;
  CefRefPtr<CefMenuModel> model;
  CefRefPtr<CefContextMenuHandler> handler;
  bool dismissed = false;
};

ContextMenu::ContextMenu(BrowserInternal* browser) : browser_(browser) {}

void ContextMenu::Open(const CefMouseEvent& at, std::shared_ptr<platform::View> view) {
  const std::string session_id = browser_->page_session_id();
  if (session_id.empty() || !browser_->IsValid())
    return;
  // The reply comes in on another thread, so it is posted to the main thread before the menu is
  // touched. Both pointers are weak so that a slow page does not keep a closed menu or view alive.
  QueryPagePoint(browser_->connection(), session_id, at.x, at.y,
                 [self = weak_from_this(), at, view = std::weak_ptr<platform::View>(view)](
                     PagePoint point) {
                   platform::PostToMainThread([self, at, view, point = std::move(point)] {
                     if (std::shared_ptr<ContextMenu> menu = self.lock())
                       menu->OnPagePoint(at, view, point);
                   });
                 });
}

void ContextMenu::OnPagePoint(const CefMouseEvent& at, std::weak_ptr<platform::View> view,
                              PagePoint point) {
  // Validity is tested again because the browser may have closed while the page was answering.
  if (!browser_->IsValid())
    return;
  auto shown = std::make_shared<Shown>();
  shown->browser = browser_->browser();
  CefRefPtr<CefFrame> main_frame = shown->browser->GetMainFrame();
  shown->frame = point.frame_id.empty() ? nullptr : browser_->FrameForDevToolsId(point.frame_id);
  ContextMenuFacts facts = point.facts;
  facts.x = at.x;
  facts.y = at.y;
  facts.page_url = main_frame ? main_frame->GetURL().ToString() : point.document_url;
  // Only a subframe fills frame_url, and that is what later sets CM_TYPEFLAG_FRAME. For a node in
  // an iframe, page_url is the main frame's URL and frame_url that of the iframe's document. A
  // node whose frame is unknown is treated as part of the main frame.
  if (shown->frame && !shown->frame->IsMain())
    facts.frame_url = point.document_url;
  if (!shown->frame)
    shown->frame = main_frame;
  shown->params = new ContextMenuParamsImpl(std::move(facts));
  // With a null delegate, ToPlatformMenu sends choices to the callback given in Run, and so to
  // Execute.
  shown->model = new MenuModelImpl(nullptr);
  AddDefaultItems(*shown->model, *shown->params, *shown->browser);

  CefRefPtr<CefClient> client = browser_->client();
  shown->handler = client ? client->GetContextMenuHandler() : nullptr;
  if (shown->handler)
    shown->handler->OnBeforeContextMenu(shown->browser, shown->frame, shown->params, shown->model);
  // Leaving here skips Dismiss too: a menu that was never shown gives the handler no
  // OnContextMenuDismissed.
  if (shown->model->GetCount() == 0)
    return;
  Run(shown, view);
}

void ContextMenu::Run(std::shared_ptr<Shown> shown, std::weak_ptr<platform::View> view) {
  std::weak_ptr<ContextMenu> self = weak_from_this();
  if (shown->handler) {
    CefRefPtr<RunContextMenuCallbackImpl> callback = new RunContextMenuCallbackImpl(
        [self, shown](int command_id, cef_event_flags_t event_flags) {
          if (std::shared_ptr<ContextMenu> menu = self.lock()) {
            // The command goes first, so the handler hears of it before it hears that the menu has
            // ended. Here one answer does both; with the platform's menu below, choice and closing
            // come through separate callbacks.
            menu->Execute(shown, command_id, event_flags);
            menu->Dismiss(shown);
          }
        },
        [self, shown] {
          if (std::shared_ptr<ContextMenu> menu = self.lock())
            menu->Dismiss(shown);
        });
    if (shown->handler->RunContextMenu(shown->browser, shown->frame, shown->params,
                                       shown->model, callback.get())) {
      return;
    }
    // Otherwise the callback's destructor would post a cancellation, and the handler would be told
    // of a dismissal while the platform's menu is still open.
    callback->Disarm();
  }
  std::shared_ptr<platform::View> shown_in = view.lock();
  // Both a view closed in the meantime and a null view given to Open end up here; the handler
  // still gets its dismissal.
  if (!shown_in)
    return Dismiss(shown);
  std::shared_ptr<platform::Menu> menu =
      ToPlatformMenu(shown->model, [self, shown](int command_id) {
        if (std::shared_ptr<ContextMenu> menu = self.lock())
          menu->Execute(shown, command_id, EVENTFLAG_NONE);
      });
  // The parameters measure y from the top of the view and the pop-up location from the bottom,
  // hence the subtraction: y 30 in a view 600 high becomes 570.
  const platform::Point location{static_cast<double>(shown->params->GetXCoord()),
                                 shown_in->Frame().height - shown->params->GetYCoord()};
  menu->PopUpAtLocation(*shown_in, location, [self, shown] {
    if (std::shared_ptr<ContextMenu> menu = self.lock())
      menu->Dismiss(shown);
  });
}

void ContextMenu::Execute(const std::shared_ptr<Shown>& shown, int command_id,
                          cef_event_flags_t event_flags) {
  // The order matters: an invalid browser stops the command before the handler is asked, and a
  // handler that returns true has dealt with it, so the default command is skipped.
  if (!browser_->IsValid() ||
      (shown->handler && shown->handler->OnContextMenuCommand(shown->browser, shown->frame,
                                                              shown->params, command_id,
                                                              event_flags))) {
    return;
  }
  RunDefaultCommand(*shown->browser, shown->frame.get(), command_id);
}

void ContextMenu::Dismiss(const std::shared_ptr<Shown>& shown) {
  if (shown->dismissed)
    return;
  // Set before the handler is called, so a second Dismiss, even one made from inside that call,
  // notifies nobody.
  shown->dismissed = true;
  if (shown->handler && browser_->IsValid())
    shown->handler->OnContextMenuDismissed(shown->browser, shown->frame);
}

}  // namespace cef_internal
