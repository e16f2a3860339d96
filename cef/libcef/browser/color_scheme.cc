#include "libcef/browser/color_scheme.h"

namespace cef_internal {

void ColorScheme::Set(cef_color_variant_t variant, cef_color_t user_color) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (variant == CEF_COLOR_VARIANT_SYSTEM || variant == CEF_COLOR_VARIANT_LIGHT ||
      variant == CEF_COLOR_VARIANT_DARK) {
    mode_ = variant;
  }
  color_ = user_color;
}

cef_color_variant_t ColorScheme::mode() {
  std::lock_guard<std::mutex> lock(mutex_);
  return mode_;
}

cef_color_t ColorScheme::color() {
  std::lock_guard<std::mutex> lock(mutex_);
  return color_;
}

// static
Json::Value ColorScheme::MediaParams(cef_color_variant_t mode) {
  Json::Value feature;
  feature["name"] = "prefers-color-scheme";
  feature["value"] = mode == CEF_COLOR_VARIANT_LIGHT  ? "light"
                     : mode == CEF_COLOR_VARIANT_DARK ? "dark"
                                                      : "";
  Json::Value params;
  params["features"].append(feature);
  return params;
}

}  // namespace cef_internal
