#ifndef BROWSER_ROOT_WINDOW_H_
#define BROWSER_ROOT_WINDOW_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "common/main_message_loop.h"
#include "include/base/cef_bind.h"
#include "include/base/cef_callback.h"
#include "include/base/cef_ref_counted.h"
#include "include/cef_browser.h"
#include "include/cef_client.h"
#include "include/cef_command_line.h"
#include "include/cef_extension.h"
#include "include/cef_request_context.h"
#include "include/views/cef_window.h"

namespace client {

class ImageCache;

// The kind of a root window.
enum class WindowType : int32_t {
  kNormal = 0,
  // Shows an extension's popup page.
  kExtension = 1,
  kDialog = 2,
  kDevTools = 3,
};

// The settings of one new root window.
struct RootWindowConfig {
  // Without `command_line`, the main context's; reads "hide-controls" and the main URL there.
  explicit RootWindowConfig(CefRefPtr<CefCommandLine> command_line = nullptr);

  CefRefPtr<CefCommandLine> command_line;
  WindowType window_type = WindowType::kNormal;
  bool always_on_top = false;
  bool with_controls = true;
  bool with_osr = false;
  bool initially_hidden = false;
  // Empty for the window-restore preferences to decide.
  CefRect bounds;
  // Of the element that asked for the window.
  CefRect source_bounds;
  cef_show_state_t show_state = CEF_SHOW_STATE_NORMAL;
  // The Views window a Views window opens over; null for none.
  CefRefPtr<CefWindow> parent_window;
  // Run once the window and its browser are gone (Views windows only).
  base::OnceClosure close_callback;
  std::string url;
};

// Deletes an object on the main thread, whichever thread dropped its last reference.
struct DeleteOnMainThread {
  template <typename T>
  static void Destruct(const T* object) {
    if (!object)
      return;
    MainMessageLoop* main_message_loop = MainMessageLoop::Get();
    if (main_message_loop->RunsTasksOnCurrentThread()) {
      delete object;
      return;
    }
    main_message_loop->PostClosure(base::BindOnce(&DeleteOnMainThread::Destruct<T>, object));
  }
};

// The loaded extensions, ordered by identity.
using ExtensionSet = std::set<CefRefPtr<CefExtension>>;

// A top-level browser window. Main thread, except its reference count.
class RootWindow : public base::RefCountedThreadSafe<RootWindow, DeleteOnMainThread> {
 public:
  // How Show shows the window.
  enum ShowMode {
    ShowNormal,
    ShowMinimized,
    ShowMaximized,
    // Shown without becoming the active window.
    ShowNoActivate,
  };

  // The owner of the root windows; called on the main thread.
  class Delegate {
   public:
    // The request context for a new browser.
    virtual CefRefPtr<CefRequestContext> GetRequestContext() = 0;
    // Hands the request context for a new browser to `callback` once it is ready.
    virtual void GetRequestContext(
        base::OnceCallback<void(CefRefPtr<CefRequestContext>)> callback) = 0;
    // The images of the Views windows, shared by all of them.
    virtual scoped_refptr<ImageCache> GetImageCache() = 0;
    // Runs the test command `test_id` (a Tests menu item) on `root_window`'s browser.
    virtual void OnTest(RootWindow* root_window, int test_id) = 0;
    // The user asked to exit from `root_window`.
    virtual void OnExit(RootWindow* root_window) = 0;
    // Both the window and its browser are gone.
    virtual void OnRootWindowDestroyed(RootWindow* root_window) = 0;
    // `root_window` became the active (key) window.
    virtual void OnRootWindowActivated(RootWindow* root_window) = 0;
    virtual void OnBrowserCreated(RootWindow* root_window, CefRefPtr<CefBrowser> browser) = 0;
    // Opens a window for `extension`'s popup page, over `parent_window` when one is given.
    virtual void CreateExtensionWindow(CefRefPtr<CefExtension> extension,
                                       const CefRect& source_bounds,
                                       CefRefPtr<CefWindow> parent_window,
                                       base::OnceClosure close_callback,
                                       bool with_osr) = 0;

   protected:
    virtual ~Delegate() = default;
  };

  // A new window holding one reference: a Views window with `use_views`, over
  // `parent_window` when one is given (which must be a Views window too); else a native
  // window.
  static scoped_refptr<RootWindow> Create(bool use_views, scoped_refptr<RootWindow> parent_window);

  // The window whose browser has `browser_id`, or null.
  static scoped_refptr<RootWindow> GetForBrowser(int browser_id);

  virtual bool IsViewsHosted() const { return false; }
  // Creates the window and its browser; takes over `config`.
  virtual void Init(Delegate* delegate,
                    std::unique_ptr<RootWindowConfig> config,
                    const CefBrowserSettings& settings) = 0;
  // For a popup browser; no caller in this program.
  virtual void InitAsPopup(Delegate* delegate,
                           bool with_controls,
                           bool with_osr,
                           const CefPopupFeatures& popup_features,
                           CefWindowInfo& window_info,
                           CefRefPtr<CefClient>& client,
                           CefBrowserSettings& settings) = 0;
  virtual void Show(ShowMode mode) = 0;
  virtual void Hide() = 0;
  // Screen coordinates with a top-left origin.
  virtual void SetBounds(int x, int y, size_t width, size_t height) = 0;
  // With `force` the page gets no chance to refuse.
  virtual void Close(bool force) = 0;
  virtual void SetDeviceScaleFactor(float device_scale_factor) = 0;
  virtual float GetDeviceScaleFactor() const = 0;
  // Null while the window has no browser.
  virtual CefRefPtr<CefBrowser> GetBrowser() const = 0;
  // The window's content view; null without a window.
  virtual CefWindowHandle GetWindowHandle() const = 0;
  virtual bool WithWindowlessRendering() const = 0;
  virtual bool WithExtension() const = 0;
  // Asks the delegate for a window for each of `extensions`.
  virtual void OnExtensionsChanged(const ExtensionSet& extensions);

 protected:
  friend struct DeleteOnMainThread;

  RootWindow() = default;
  virtual ~RootWindow() = default;

  // The owner; null until Init.
  Delegate* delegate_ = nullptr;
};

}  // namespace client

#endif  // BROWSER_ROOT_WINDOW_H_
