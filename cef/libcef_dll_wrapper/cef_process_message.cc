/*
 * Forwards the creation of process messages, and of builders for shared ones, to the entry point
 * table.
 */
#include "include/cef_process_message.h"

#include "include/cef_shared_process_message_builder.h"
#include "libcef_dll_wrapper/entry_points.h"

using cef_wrapper::EntryPoints;

CefRefPtr<CefProcessMessage> CefProcessMessage::Create(const CefString& name) {
  return EntryPoints().create_process_message(name);
}

// The size is passed at creation, along with the name, in bytes.
CefRefPtr<CefSharedProcessMessageBuilder> CefSharedProcessMessageBuilder::Create(
    const CefString& name, size_t byte_size) {
  return EntryPoints().create_shared_process_message_builder(name, byte_size);
}
