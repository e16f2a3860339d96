#ifndef BROWSER_VIEWS_WINDOW_H_
#define BROWSER_VIEWS_WINDOW_H_

#include <optional>
#include <string>
#include <vector>

#include "browser/image_cache.h"
#include "browser/root_window.h"
#include "browser/views_overlay_controls.h"
#include "include/cef_command_line.h"
#include "include/cef_menu_model.h"
#include "include/views/cef_browser_view.h"
#include "include/views/cef_browser_view_delegate.h"
#include "include/views/cef_label_button.h"
#include "include/views/cef_menu_button.h"
#include "include/views/cef_menu_button_delegate.h"
#include "include/views/cef_panel.h"
#include "include/views/cef_textfield.h"
#include "include/views/cef_textfield_delegate.h"
#include "include/views/cef_window.h"
#include "include/views/cef_window_delegate.h"

namespace client {

// The top-level Views window of a Views root window: its browser view and, as switches and
// its type say, the toolbar, menu button, location bar, overlay controls and extension
// buttons. UI thread.
class ViewsWindow : public CefBrowserViewDelegate,
                    public CefMenuButtonDelegate,
                    public CefMenuModelDelegate,
                    public CefTextfieldDelegate,
                    public CefWindowDelegate {
 public:
  // The owner of a Views window (its root window).
  class Delegate {
   public:
    // Whether the window wants the toolbar and menus.
    virtual bool WithControls() = 0;
    virtual bool InitiallyHidden() = 0;
    // Null for a window without a parent.
    virtual CefRefPtr<CefWindow> GetParentWindow() = 0;
    // Screen coordinates; empty for the window to choose.
    virtual CefRect GetInitialBounds() = 0;
    virtual cef_show_state_t GetInitialShowState() = 0;
    virtual scoped_refptr<ImageCache> GetImageCache() = 0;
    virtual void OnViewsWindowCreated(CefRefPtr<ViewsWindow> window) = 0;
    virtual void OnViewsWindowClosing(CefRefPtr<ViewsWindow> window) = 0;
    virtual void OnViewsWindowDestroyed(CefRefPtr<ViewsWindow> window) = 0;
    virtual void OnViewsWindowActivated(CefRefPtr<ViewsWindow> window) = 0;
    // The delegate for a popup browser view of `client`; null for none.
    virtual Delegate* GetDelegateForPopup(CefRefPtr<CefClient> client) = 0;
    // Opens `extension`'s popup page below `source_bounds`; `close_callback` runs once that
    // window is gone, or at once when no window opens.
    virtual void CreateExtensionWindow(CefRefPtr<CefExtension> extension,
                                       const CefRect& source_bounds,
                                       CefRefPtr<CefWindow> parent_window,
                                       base::OnceClosure close_callback) = 0;
    // Runs the Tests menu's command `test_id`.
    virtual void OnTest(int test_id) = 0;
    // The user chose Exit.
    virtual void OnExit() = 0;

   protected:
    virtual ~Delegate() = default;
  };

  // A new window of `type` with a browser view for `client` on `url`; it shows itself once
  // its top-level window exists, unless the delegate says it starts hidden.
  static CefRefPtr<ViewsWindow> Create(WindowType type,
                                       Delegate* delegate,
                                       CefRefPtr<CefClient> client,
                                       const CefString& url,
                                       const CefBrowserSettings& settings,
                                       CefRefPtr<CefRequestContext> request_context,
                                       CefRefPtr<CefCommandLine> command_line);

  // Whether windows of `type` keep window-restore preferences (normal windows only).
  static bool SupportsWindowRestore(WindowType type);
  bool SupportsWindowRestore() const { return SupportsWindowRestore(type_); }

  // The window's state to reopen with; false without a window.
  bool GetWindowRestorePreferences(cef_show_state_t& show_state, std::optional<CefRect>& bounds);

  void Show();
  void Hide();
  void Minimize();
  void Maximize();
  void SetBounds(const CefRect& bounds);
  // The browser view takes `size`; the window fits it and moves to `position` when given.
  void SetBrowserSize(const CefSize& size, bool has_position, const CefPoint& position);
  // Closes the browser, then the window; an explicit close is never only a hide.
  void Close(bool force);
  void SetAddress(const std::string& url);
  void SetTitle(const std::string& title);
  void SetFavicon(CefRefPtr<CefImage> image);
  void SetFullscreen(bool fullscreen);
  void SetAlwaysOnTop(bool on_top);
  void SetLoadingState(bool is_loading, bool can_go_back, bool can_go_forward);
  void SetDraggableRegions(const std::vector<CefDraggableRegion>& regions);
  void TakeFocus(bool next);
  void OnBeforeContextMenu(CefRefPtr<CefMenuModel> model);
  // Rebuilds the extension buttons for `extensions` once their icons are loaded.
  void OnExtensionsChanged(const ExtensionSet& extensions);

  // CefBrowserViewDelegate methods:
  CefRefPtr<CefBrowserViewDelegate> GetDelegateForPopupBrowserView(
      CefRefPtr<CefBrowserView> browser_view,
      const CefBrowserSettings& settings,
      CefRefPtr<CefClient> client,
      bool is_devtools) override;
  bool OnPopupBrowserViewCreated(CefRefPtr<CefBrowserView> browser_view,
                                 CefRefPtr<CefBrowserView> popup_browser_view,
                                 bool is_devtools) override;
  cef_chrome_toolbar_type_t GetChromeToolbarType(CefRefPtr<CefBrowserView> browser_view) override;
  bool UseFramelessWindowForPictureInPicture(CefRefPtr<CefBrowserView> browser_view) override;

  // CefButtonDelegate methods:
  void OnButtonPressed(CefRefPtr<CefButton> button) override;

  // CefMenuButtonDelegate methods:
  void OnMenuButtonPressed(CefRefPtr<CefMenuButton> menu_button,
                           const CefPoint& screen_point,
                           CefRefPtr<CefMenuButtonPressedLock> button_pressed_lock) override;

  // CefMenuModelDelegate methods:
  void ExecuteCommand(CefRefPtr<CefMenuModel> menu_model,
                      int command_id,
                      cef_event_flags_t event_flags) override;

  // CefTextfieldDelegate methods:
  bool OnKeyEvent(CefRefPtr<CefTextfield> textfield, const CefKeyEvent& event) override;

  // CefWindowDelegate methods:
  void OnWindowCreated(CefRefPtr<CefWindow> window) override;
  void OnWindowClosing(CefRefPtr<CefWindow> window) override;
  void OnWindowDestroyed(CefRefPtr<CefWindow> window) override;
  void OnWindowActivationChanged(CefRefPtr<CefWindow> window, bool active) override;
  void OnWindowBoundsChanged(CefRefPtr<CefWindow> window, const CefRect& new_bounds) override;
  CefRefPtr<CefWindow> GetParentWindow(CefRefPtr<CefWindow> window,
                                       bool* is_menu,
                                       bool* can_activate_menu) override;
  bool IsWindowModalDialog(CefRefPtr<CefWindow> window) override;
  CefRect GetInitialBounds(CefRefPtr<CefWindow> window) override;
  cef_show_state_t GetInitialShowState(CefRefPtr<CefWindow> window) override;
  bool IsFrameless(CefRefPtr<CefWindow> window) override;
  bool WithStandardWindowButtons(CefRefPtr<CefWindow> window) override;
  bool GetTitlebarHeight(CefRefPtr<CefWindow> window, float* titlebar_height) override;
  bool AcceptsFirstMouse(CefRefPtr<CefWindow> window) override;
  bool CanResize(CefRefPtr<CefWindow> window) override;
  bool CanMaximize(CefRefPtr<CefWindow> window) override;
  bool CanMinimize(CefRefPtr<CefWindow> window) override;
  bool CanClose(CefRefPtr<CefWindow> window) override;
  bool OnAccelerator(CefRefPtr<CefWindow> window, int command_id) override;
  bool OnKeyEvent(CefRefPtr<CefWindow> window, const CefKeyEvent& event) override;
  void OnWindowFullscreenTransition(CefRefPtr<CefWindow> window, bool is_completed) override;
  void OnThemeColorsChanged(CefRefPtr<CefWindow> window, bool chrome_theme) override;

  // CefViewDelegate methods:
  CefSize GetPreferredSize(CefRefPtr<CefView> view) override;
  CefSize GetMinimumSize(CefRefPtr<CefView> view) override;
  void OnWindowChanged(CefRefPtr<CefView> view, bool added) override;
  void OnLayoutChanged(CefRefPtr<CefView> view, const CefRect& new_bounds) override;
  void OnFocus(CefRefPtr<CefView> view) override;
  void OnBlur(CefRefPtr<CefView> view) override;
  void OnThemeChanged(CefRefPtr<CefView> view) override;

 private:
  // An extension with the image of its button.
  struct ExtensionInfo {
    ExtensionInfo(CefRefPtr<CefExtension> extension, CefRefPtr<CefImage> image)
        : extension(extension), image(image) {}

    CefRefPtr<CefExtension> extension;
    CefRefPtr<CefImage> image;
  };

  // View ids of the window and its browser view.
  static constexpr int kWindowId = 1;
  static constexpr int kBrowserViewId = 2;
  // The Exit menu item and its accelerator.
  static constexpr int kExitCommand = 32500;
  // Room for the window buttons at the toolbar's left.
  static constexpr int kWindowButtonsInset = 80;

  ViewsWindow(WindowType type,
              Delegate* delegate,
              CefRefPtr<CefBrowserView> browser_view,
              CefRefPtr<CefCommandLine> command_line);
  ~ViewsWindow() override = default;

  void SetBrowserView(CefRefPtr<CefBrowserView> browser_view);
  bool IsExtensionWindow() const { return type_ == WindowType::kExtension; }

  // The controls (views_window_controls.cc).
  void CreateMenuModel();
  void AddControls();
  CefRefPtr<CefLabelButton> CreateBrowseButton(const std::string& label, int id);
  CefRefPtr<CefView> CreateLocationBar();
  CefRefPtr<CefMenuButton> CreateMenuButton();
  void UpdateToolbarButtonState();
  void UpdateExtensionControls();
  void SetMenuFocusable(bool focusable);
  void ShowMainMenu(CefRefPtr<CefMenuButton> menu_button, CefPoint screen_point);
  void OnExtensionButtonPressed(CefRefPtr<CefMenuButton> button,
                                CefRefPtr<CefMenuButtonPressedLock> button_pressed_lock);

  void ShowTopControls(bool show);
  void OnExtensionIconsLoaded(const ExtensionSet& extensions, const ImageCache::ImageSet& images);
  void OnExtensionWindowClosed();

  const WindowType type_;
  Delegate* const delegate_;
  CefRefPtr<CefBrowserView> browser_view_;
  CefRefPtr<CefCommandLine> command_line_;
  bool frameless_ = false;
  bool with_controls_ = false;
  bool with_overlay_controls_ = false;
  bool with_standard_buttons_ = true;
  cef_chrome_toolbar_type_t chrome_toolbar_type_ = CEF_CTT_NONE;
  bool use_window_modal_dialog_ = false;
  bool use_bottom_controls_ = false;
  bool hide_pip_frame_ = false;
  bool accepts_first_mouse_ = false;
  CefRefPtr<CefWindow> window_;

  CefRefPtr<CefMenuModel> menu_model_;
  CefRefPtr<CefView> top_toolbar_;
  CefRefPtr<CefMenuButton> menu_button_;
  CefRefPtr<CefView> location_bar_;
  bool menu_has_focus_ = false;
  int last_focused_view_ = 0;
  std::optional<CefRect> last_visible_bounds_;

  CefSize minimum_window_size_;

  CefRefPtr<ViewsOverlayControls> overlay_controls_;

  std::optional<float> titlebar_height_;

  bool hide_on_close_ = false;
  bool hide_after_fullscreen_exit_ = false;

  bool is_loading_ = false;
  bool can_go_back_ = false;
  bool can_go_forward_ = false;

  std::vector<ExtensionInfo> extensions_;
  CefRefPtr<CefPanel> extensions_panel_;
  CefRefPtr<CefMenuButtonPressedLock> extension_button_pressed_lock_;

  IMPLEMENT_REFCOUNTING(ViewsWindow);
};

}  // namespace client

#endif  // BROWSER_VIEWS_WINDOW_H_
