/*
 * Forwards menu model creation, with the caller's delegate, to the entry point table.
 */
#include "include/cef_menu_model.h"

#include "libcef_dll_wrapper/entry_points.h"

CefRefPtr<CefMenuModel> CefMenuModel::CreateMenuModel(CefRefPtr<CefMenuModelDelegate> delegate) {
  return cef_wrapper::EntryPoints().create_menu_model(delegate);
}
