#ifndef CEF_INCLUDE_INTERNAL_CEF_TYPES_WRAPPERS_H_
#define CEF_INCLUDE_INTERNAL_CEF_TYPES_WRAPPERS_H_

#include <cstdint>

#include "include/internal/cef_string.h"
#include "include/internal/cef_types.h"

// A point in integer coordinates.
struct CefPoint {
  int x = 0;
  int y = 0;

  CefPoint() = default;
  CefPoint(int x, int y) : x(x), y(y) {}
  void Set(int x_val, int y_val) { x = x_val, y = y_val; }
  bool operator==(const CefPoint&) const = default;
};

// A size in integer units.
struct CefSize {
  int width = 0;
  int height = 0;

  CefSize() = default;
  CefSize(int width, int height) : width(width), height(height) {}
  void Set(int width_val, int height_val) { width = width_val, height = height_val; }
  // True when either side is 0 or less.
  bool IsEmpty() const { return width <= 0 || height <= 0; }
  bool operator==(const CefSize&) const = default;
};

// A rectangle: origin (x, y) and size.
struct CefRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  CefRect() = default;
  CefRect(int x, int y, int width, int height) : x(x), y(y), width(width), height(height) {}
  void Set(int x_val, int y_val, int width_val, int height_val) {
    x = x_val, y = y_val, width = width_val, height = height_val;
  }
  // True when either side is 0 or less.
  bool IsEmpty() const { return width <= 0 || height <= 0; }
  // True when the point lies inside (the right and bottom edges are outside).
  bool Contains(int point_x, int point_y) const {
    return point_x >= x && point_x < x + width && point_y >= y && point_y < y + height;
  }
  bool operator==(const CefRect&) const = default;
};

// Distances inward from the four edges of a rectangle.
struct CefInsets {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;

  CefInsets() = default;
  CefInsets(int top, int left, int bottom, int right)
      : top(top), left(left), bottom(bottom), right(right) {}
  void Set(int top_val, int left_val, int bottom_val, int right_val) {
    top = top_val, left = left_val, bottom = bottom_val, right = right_val;
  }
  bool operator==(const CefInsets&) const = default;
};

// A range of text positions [from, to).
struct CefRange {
  uint32_t from = 0;
  uint32_t to = 0;

  CefRange() = default;
  CefRange(uint32_t from, uint32_t to) : from(from), to(to) {}
  // The range that stands for "no range": from and to both 0xFFFFFFFF.
  static CefRange InvalidRange() { return CefRange(UINT32_MAX, UINT32_MAX); }
  void Set(uint32_t from_val, uint32_t to_val) { from = from_val, to = to_val; }
  bool operator==(const CefRange&) const = default;
};

// One underlined segment of an input method's composition.
struct CefCompositionUnderline {
  // The characters underlined, as offsets into the composition.
  CefRange range;
  // ARGB colours of the line and the background (0: none).
  cef_color_t color = 0;
  cef_color_t background_color = 0;
  // Non-zero for a thick line.
  int thick = 0;
  // 0 solid; other values are the engine's own styles.
  int style = 0;
};

// The arguments of the process's main function.
struct CefMainArgs {
  int argc = 0;
  char** argv = nullptr;

  CefMainArgs() = default;
  CefMainArgs(int argc, char** argv) : argc(argc), argv(argv) {}
};

// Global settings for CefInitialize. Every field left at its default keeps the framework's own
// behaviour.
struct CefSettings {
  // Run the framework's UI work in the application's own pump: UI tasks wait in the framework
  // until CefDoMessageLoopWork, and CefBrowserProcessHandler::OnScheduleMessagePumpWork says when.
  bool external_message_pump = false;
  // Run the UI work on a separate thread (not supported: the UI thread is the main thread).
  bool multi_threaded_message_loop = false;
  // Use the Chrome runtime rather than the Alloy runtime.
  bool chrome_runtime = false;
  // Allow browsers without a window (off-screen rendering).
  bool windowless_rendering_enabled = false;
  // The engine executable; empty for "chromium" found on PATH.
  CefString browser_subprocess_path;
  // The folder of cached data of the global browser context; empty for an in-memory one.
  CefString cache_path;
  // The root folder under which every cache path lies; the engine's profile folder.
  CefString root_cache_path;
  // The least severity written to the log.
  cef_log_severity_t log_severity = LOGSEVERITY_DEFAULT;
  // The background colour of browsers before a page paints; 0 for the engine's default.
  cef_color_t background_color = 0;
  // Comma-separated languages for the "Accept-Language" header.
  CefString accept_language_list;
  // Comma-separated schemes besides http and https that may carry cookies.
  CefString cookieable_schemes_list;
  // The policy id the engine reads its managed policies under; empty for none.
  CefString chrome_policy_id;
  // A script file the framework runs in every frame of every page after its own page
  // primitives and before any page script; empty or unreadable for none.
  CefString renderer_script_path;
};

// How CefBrowserHost::PrintToPDF lays the page out; every field left at its default keeps the
// engine's default.
struct CefPdfPrintSettings {
  // Shows the header and the footer templates on every page.
  bool display_header_footer = false;
  // HTML of the header and the footer; elements of the classes "date", "title", "url",
  // "pageNumber" and "totalPages" get those values. Empty for the engine's own.
  CefString header_template;
  CefString footer_template;
};

// Settings of one new browser. Every field left at its default keeps the framework's own
// behaviour.
struct CefBrowserSettings {
  // Frames per second painted by a windowless browser; 0 for the framework's default.
  int windowless_frame_rate = 0;
  // The background colour before a page paints; 0 for the one in CefSettings.
  cef_color_t background_color = 0;
  // The status bubble and the zoom bubble of the Chrome runtime.
  cef_state_t chrome_status_bubble = STATE_DEFAULT;
  cef_state_t chrome_zoom_bubble = STATE_DEFAULT;
};

// Settings of a new request context (CefRequestContext::CreateContext).
struct CefRequestContextSettings {
  // The folder of the context's cached data, under CefSettings.root_cache_path; empty for an
  // in-memory context.
  CefString cache_path;
  // Keep session cookies across runs (with a cache path only).
  bool persist_session_cookies = false;
  // Comma-separated languages for the "Accept-Language" header; empty for the global one.
  CefString accept_language_list;
};

// Where a new browser shows: a child view of a parent view, or windowless.
struct CefWindowInfo {
  // The view the browser's view is made a child of (a platform::View*).
  CefWindowHandle parent_view = nullptr;
  // The browser view's frame inside the parent.
  CefRect bounds;
  // Made without showing it.
  bool hidden = false;
  // No view: frames go to CefRenderHandler::OnPaint and input comes through the
  // CefBrowserHost::Send*Event calls.
  bool windowless_rendering_enabled = false;
  // Windowless: asks for GPU frames through CefRenderHandler::OnAcceleratedPaint. The engine
  // here paints in software only, so frames still go to OnPaint.
  bool shared_texture_enabled = false;
  // Windowless: asks for frames only when the application begins one. The engine here paints
  // at its own pace, so frames come as they are painted.
  bool external_begin_frame_enabled = false;

  // A child view of `parent` at `rect`.
  void SetAsChild(CefWindowHandle parent, const CefRect& rect) {
    parent_view = parent;
    bounds = rect;
    windowless_rendering_enabled = false;
  }
  // A windowless browser; `parent` is where its dialogs belong (may be null).
  void SetAsWindowless(CefWindowHandle parent) {
    parent_view = parent;
    windowless_rendering_enabled = true;
  }
};

// What a page asked of a popup it opens (window.open features).
struct CefPopupFeatures {
  int x = 0;
  bool xSet = false;
  int y = 0;
  bool ySet = false;
  int width = 0;
  bool widthSet = false;
  int height = 0;
  bool heightSet = false;
  // The page asked for a popup rather than a tab.
  bool isPopup = false;
};

// One key event. `modifiers` holds cef_event_flags_t bits; `native_key_code` is the mac virtual
// key code of the key (53 is Escape); `windows_key_code` the DOM key code.
struct CefKeyEvent {
  cef_key_event_type_t type = KEYEVENT_RAWKEYDOWN;
  uint32_t modifiers = 0;
  int windows_key_code = 0;
  int native_key_code = 0;
  bool is_system_key = false;
  // The character the key gives, and the one it gives without modifiers.
  char16_t character = 0;
  char16_t unmodified_character = 0;
  // The focused node of the page takes text.
  bool focus_on_editable_field = false;
};

// One mouse event in view coordinates; `modifiers` holds cef_event_flags_t bits.
struct CefMouseEvent {
  int x = 0;
  int y = 0;
  uint32_t modifiers = 0;
};

// One touch point of a windowless browser, in view coordinates (logical pixels).
struct CefTouchEvent {
  // Tells the points of one touch sequence apart; unique among the points down at a time.
  int id = 0;
  float x = 0;
  float y = 0;
  // The contact's radii and rotation in degrees; 0 when unknown.
  float radius_x = 0;
  float radius_y = 0;
  float rotation_angle = 0;
  // 0 to 1; 0 when unknown.
  float pressure = 0;
  cef_touch_event_type_t type = CEF_TET_RELEASED;
  // cef_event_flags_t bits.
  uint32_t modifiers = 0;
  cef_pointer_type_t pointer_type = CEF_POINTER_TYPE_TOUCH;
};

// A GPU frame of a windowless browser (CefRenderHandler::OnAcceleratedPaint).
struct CefAcceleratedPaintInfo {
  // The surface that holds the frame, valid during the call only.
  cef_shared_texture_handle_t shared_texture_io_surface = nullptr;
};

// The screen a windowless browser shows on.
struct CefScreenInfo {
  float device_scale_factor = 1.0f;
  int depth = 24;
  int depth_per_component = 8;
  bool is_monochrome = false;
  // The screen's bounds and the part of it windows may use, in screen coordinates.
  CefRect rect;
  CefRect available_rect;
};

// A custom cursor's image (CT_CUSTOM).
struct CefCursorInfo {
  CefPoint hotspot;
  float image_scale_factor = 1.0f;
  // BGRA pixels of `size`, valid during the call only.
  const void* buffer = nullptr;
  CefSize size;
};

// How a box layout lays a panel's children out (CefPanel::SetToBoxLayout).
struct CefBoxLayoutSettings {
  // In a row (true) or a column.
  bool horizontal = false;
  // Pixels between neighbouring children.
  int between_child_spacing = 0;
};

// A part of a page marked draggable (CSS app-region) or not.
struct CefDraggableRegion {
  CefRect bounds;
  bool draggable = false;

  CefDraggableRegion() = default;
  CefDraggableRegion(const CefRect& bounds, bool draggable)
      : bounds(bounds), draggable(draggable) {}
};

#endif  // CEF_INCLUDE_INTERNAL_CEF_TYPES_WRAPPERS_H_
