/*
 * Forwards image creation to the create_image entry of the framework's table.
 */
#include "include/cef_image.h"

#include "libcef_dll_wrapper/entry_points.h"

CefRefPtr<CefImage> CefImage::CreateImage() {
  return cef_wrapper::EntryPoints().create_image();
}
