/*
 * Forwards both ways of getting a command line, a new one and the global one, to the entry point
 * table.
 */
#include "include/cef_command_line.h"

#include "libcef_dll_wrapper/entry_points.h"

CefRefPtr<CefCommandLine> CefCommandLine::CreateCommandLine() {
  return cef_wrapper::EntryPoints().create_command_line();
}

CefRefPtr<CefCommandLine> CefCommandLine::GetGlobalCommandLine() {
  return cef_wrapper::EntryPoints().global_command_line();
}
