// The notifications of the client handler: each reaches the delegate on the main thread.

#include <type_traits>

#include "common/main_message_loop.h"
#include "shared/browser/client_handler.h"

namespace client {

namespace {

// Off the main thread, posts `method` with copies of `args` to run there again, keeping the
// handler alive until then; true when it did.
template <typename... Params, typename... Args>
bool PostedToMainThread(ClientHandler* handler,
                        void (ClientHandler::*method)(Params...),
                        Args&&... args) {
  // The loop is looked up on each call, and the test on it is what decides whether the caller's
  // own body runs now or later.
  MainMessageLoop* loop = MainMessageLoop::Get();
  // On the main thread nothing is posted and the caller goes on. The posted method makes the same
  // test when it runs, takes this exit, and so is not posted a second time.
  if (loop->RunsTasksOnCurrentThread())
    return false;
  // The stored types come from the method's signature: a const CefString& parameter is kept as a
  // CefString, so the task does not refer to an object of the caller that may be gone by then.
  loop->PostClosure(base::BindOnce(method, CefRefPtr<ClientHandler>(handler),
                                   std::decay_t<Params>(std::forward<Args>(args))...));
  return true;
}

}  // namespace

// Clears the pointer on the thread where the notifications below read it. Called from another
// thread, it returns before the pointer is cleared, so the delegate must live until the posted
// task has run.
void ClientHandler::DetachDelegate() {
  if (PostedToMainThread(this, &ClientHandler::DetachDelegate))
    return;
  delegate_ = nullptr;
}

void ClientHandler::NotifyBrowserCreated(CefRefPtr<CefBrowser> browser) {
  if (PostedToMainThread(this, &ClientHandler::NotifyBrowserCreated, browser))
    return;
  // Tested here and not before posting, because DetachDelegate may have run while the task was
  // waiting.
  if (delegate_)
    delegate_->OnBrowserCreated(browser);
}

void ClientHandler::NotifyBrowserClosing(CefRefPtr<CefBrowser> browser) {
  if (PostedToMainThread(this, &ClientHandler::NotifyBrowserClosing, browser))
    return;
  if (delegate_)
    delegate_->OnBrowserClosing(browser);
}

void ClientHandler::NotifyBrowserClosed(CefRefPtr<CefBrowser> browser) {
  if (PostedToMainThread(this, &ClientHandler::NotifyBrowserClosed, browser))
    return;
  if (delegate_)
    delegate_->OnBrowserClosed(browser);
}

void ClientHandler::NotifyAddress(const CefString& url) {
  if (PostedToMainThread(this, &ClientHandler::NotifyAddress, url))
    return;
  if (delegate_)
    delegate_->OnSetAddress(url.ToString());
}

void ClientHandler::NotifyTitle(const CefString& title) {
  if (PostedToMainThread(this, &ClientHandler::NotifyTitle, title))
    return;
  if (delegate_)
    delegate_->OnSetTitle(title.ToString());
}

void ClientHandler::NotifyFavicon(CefRefPtr<CefImage> image) {
  if (PostedToMainThread(this, &ClientHandler::NotifyFavicon, image))
    return;
  if (delegate_)
    delegate_->OnSetFavicon(image);
}

void ClientHandler::NotifyFullscreen(bool fullscreen) {
  if (PostedToMainThread(this, &ClientHandler::NotifyFullscreen, fullscreen))
    return;
  if (delegate_)
    delegate_->OnSetFullscreen(fullscreen);
}

void ClientHandler::NotifyAutoResize(const CefSize& new_size) {
  if (PostedToMainThread(this, &ClientHandler::NotifyAutoResize, new_size))
    return;
  if (delegate_)
    delegate_->OnAutoResize(new_size);
}

// The three flags travel in one task, so the delegate gets them together as one state.
void ClientHandler::NotifyLoadingState(bool is_loading, bool can_go_back, bool can_go_forward) {
  if (PostedToMainThread(this, &ClientHandler::NotifyLoadingState, is_loading, can_go_back,
                         can_go_forward)) {
    return;
  }
  if (delegate_)
    delegate_->OnSetLoadingState(is_loading, can_go_back, can_go_forward);
}

// Off the main thread the whole vector is copied into the task.
void ClientHandler::NotifyDraggableRegions(const std::vector<CefDraggableRegion>& regions) {
  if (PostedToMainThread(this, &ClientHandler::NotifyDraggableRegions, regions))
    return;
  if (delegate_)
    delegate_->OnSetDraggableRegions(regions);
}

void ClientHandler::NotifyTakeFocus(bool next) {
  if (PostedToMainThread(this, &ClientHandler::NotifyTakeFocus, next))
    return;
  if (delegate_)
    delegate_->OnTakeFocus(next);
}

}  // namespace client
