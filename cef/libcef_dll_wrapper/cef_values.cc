/*
 * Builds the value objects through the loaded framework's entry table; each factory only forwards,
 * so calling one with no framework loaded fails the check in EntryPoints.
 */
#include "include/cef_values.h"

#include "libcef_dll_wrapper/entry_points.h"

using cef_wrapper::EntryPoints;

CefRefPtr<CefValue> CefValue::Create() {
  return EntryPoints().create_value();
}

CefRefPtr<CefBinaryValue> CefBinaryValue::Create(const void* data, size_t size) {
  return EntryPoints().create_binary_value(data, size);
}

CefRefPtr<CefDictionaryValue> CefDictionaryValue::Create() {
  return EntryPoints().create_dictionary_value();
}

CefRefPtr<CefListValue> CefListValue::Create() {
  return EntryPoints().create_list_value();
}
