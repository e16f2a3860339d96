/*
 * Serves the loader page from a local server and later searches that server's recorded requests
 * for it.
 */
#include "tests/windows/kiosk_page.h"

std::string ServeKioskPage(e2e::LocalServer& server) {
  server.AddPage("/loader/", kKioskPage);
  return server.Url("/loader/");
}

bool LoaderRequested(const e2e::LocalServer& server, const char* preview) {
  for (const e2e::Request& request : server.Requests()) {
    if (request.path != "/loader/")
      continue;
    // With `preview` "abc", "/loader/?preview=abc" matches and a plain "/loader/" does not.
    const auto found = request.params.find("preview");
    if (preview ? found != request.params.end() && found->second == preview
                : request.params.empty())
      return true;
  }
  return false;
}
