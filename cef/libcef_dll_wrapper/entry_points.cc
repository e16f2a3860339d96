/*
 * Holds the one pointer to the loaded framework's entry table, which the loader sets and clears
 * and the API wrappers read. The pointer is atomic because threads may read it while the loader
 * changes it; the table itself is not owned here.
 */
#include "libcef_dll_wrapper/entry_points.h"

#include <atomic>

#include "base/log_severity.h"
#include "include/base/cef_logging.h"

namespace cef_wrapper {
namespace {

std::atomic<const CefEntryPoints*> g_entry_points{nullptr};

}  // namespace

const CefEntryPoints& EntryPoints() {
  const CefEntryPoints* entry_points = g_entry_points.load();
  CHECK(entry_points) << "The CEF framework is not loaded: load it with CefScopedLibraryLoader "
                         "before calling the CEF API.";
  return *entry_points;
}

void SetEntryPoints(const CefEntryPoints* entry_points) {
  g_entry_points.store(entry_points);
  logging::internal::SetMinSeveritySource(entry_points ? entry_points->log_min_severity
                                                       : nullptr);
}

bool IsLoaded() {
  return g_entry_points.load() != nullptr;
}

}  // namespace cef_wrapper
