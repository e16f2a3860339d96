#ifndef CEF_LIBCEF_BROWSER_COLOR_SCHEME_H_
#define CEF_LIBCEF_BROWSER_COLOR_SCHEME_H_

#include <mutex>
#include <set>
#include <string>

#include "include/internal/cef_types.h"
#include "libcef/browser/browser_internal.h"

namespace cef_engine::devtools {
class Connection;
}

namespace cef_internal {

// The colour scheme of a request context's storage: its mode, which the pages see as their
// prefers-color-scheme, and its user colour. Any thread.
class ColorScheme {
 public:
  // SYSTEM, LIGHT and DARK set the mode; every variant sets the colour.
  void Set(cef_color_variant_t variant, cef_color_t user_color);
  cef_color_variant_t mode();
  cef_color_t color();

 private:
  std::mutex mutex_;
  cef_color_variant_t mode_ = CEF_COLOR_VARIANT_SYSTEM;
  cef_color_t color_ = 0;
};

// Shows a colour-scheme mode to the documents of one browser: each page and iframe session
// gets it as it attaches, and again whenever it changes. Any thread.
class ColorSchemeEmulation : public SessionAgent {
 public:
  ColorSchemeEmulation(cef_engine::devtools::Connection* connection, cef_color_variant_t mode);

  void SetMode(cef_color_variant_t mode);

  // SessionAgent methods:
  void OnSessionAttached(
      const std::shared_ptr<cef_engine::devtools::SessionSetUp>& set_up) override;
  void OnSessionDetached(const std::string& session_id) override;

 private:
  cef_engine::devtools::Connection* const connection_;
  std::mutex mutex_;
  cef_color_variant_t mode_;
  std::set<std::string> sessions_;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_BROWSER_COLOR_SCHEME_H_
