#ifndef CEF_LIBCEF_BROWSER_COLOR_SCHEME_H_
#define CEF_LIBCEF_BROWSER_COLOR_SCHEME_H_

#include <json/value.h>

#include <mutex>

#include "include/internal/cef_types.h"

namespace cef_internal {

// The colour scheme of a request context's storage: its mode, which the pages see as their
// prefers-color-scheme, and its user colour. Any thread.
class ColorScheme {
 public:
  // SYSTEM, LIGHT and DARK set the mode; every variant sets the colour.
  void Set(cef_color_variant_t variant, cef_color_t user_color);
  cef_color_variant_t mode();
  cef_color_t color();

  // The parameters of Emulation.setEmulatedMedia that show `mode` to a page.
  static Json::Value MediaParams(cef_color_variant_t mode);

 private:
  std::mutex mutex_;
  cef_color_variant_t mode_ = CEF_COLOR_VARIANT_SYSTEM;
  cef_color_t color_ = 0;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_BROWSER_COLOR_SCHEME_H_
