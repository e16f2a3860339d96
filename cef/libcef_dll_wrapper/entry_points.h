#ifndef CEF_LIBCEF_DLL_WRAPPER_ENTRY_POINTS_H_
#define CEF_LIBCEF_DLL_WRAPPER_ENTRY_POINTS_H_

#include "libcef_dll_wrapper/cef_entry_points.h"

namespace cef_wrapper {

// The entry points of the loaded framework. Calling the API with no framework loaded is a
// programmer error: a failed check.
const CefEntryPoints& EntryPoints();

// Set by the loader: the table of the framework just loaded, or null when it is unloaded. The
// log macros read their minimum severity from the framework while one is loaded.
void SetEntryPoints(const CefEntryPoints* entry_points);

// True while a framework is loaded.
bool IsLoaded();

}  // namespace cef_wrapper

#endif  // CEF_LIBCEF_DLL_WRAPPER_ENTRY_POINTS_H_
