/*
 * Decides whether a URL belongs to the system and, if the handler agrees, opens it there. Handles
 * is a plain check of the scheme. Start builds a read-only request on the IO thread, asks the
 * browser's request handler for a resource request handler, and runs xdg-open only if
 * OnProtocolExecution set its flag. Without either handler nothing is opened.
 */
#include "libcef/network/external_protocol.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <set>
#include <thread>

#include "include/base/cef_logging.h"
#include "include/cef_request_handler.h"
#include "libcef/browser/thread_util.h"
#include "libcef/network/request_impl.h"
#include "libcef/url/scheme_registry.h"

extern char** environ;

namespace cef_internal {
namespace {

// Gives the scheme in lower case, so "MAILTO:x" yields "mailto"; without a colon, or with an
// invalid scheme, the result is empty.
std::string SchemeOf(const std::string& url) {
  const size_t colon = url.find(':');
  if (colon == std::string::npos)
    return "";
  std::string scheme = url.substr(0, colon);
  for (char& c : scheme)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return IsValidScheme(scheme) ? scheme : "";
}

// Hands `url` to the desktop's opener as one argument; the child is reaped when it ends.
void OpenWithSystem(const std::string& url) {
  // argv takes mutable char pointers, hence the local copies; they need to live only until the
  // spawn returns.
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
    LOG(WARNING) << "No system handler could be started for a " << SchemeOf(url) << " URL";
    return;
  }
  // An exited child stays a zombie until it is waited for; a detached thread does this without
  // blocking the caller.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

}  // namespace

bool ExternalProtocol::Handles(const std::string& url) {
  static const std::set<std::string> kLoadedSchemes = {
      "http",
      "https",
      "ws",
      "wss",
      "ftp",
      "file",
      "data",
      "blob",
      "about",
      "javascript",
      "chrome",
      "chrome-error",
      "devtools",
      "filesystem",
      "view-source",
      "chrome-extension",
      "chrome-untrusted",
  };
  const std::string scheme = SchemeOf(url);
  return !scheme.empty() && kLoadedSchemes.count(scheme) == 0 &&
         !SchemeRegistry::Get().IsStandard(scheme);
}

void ExternalProtocol::Start(std::shared_ptr<InterceptionContext> context,
                             const std::string& frame_id,
                             const std::string& url,
                             bool main_frame) {
  PostWork(TID_IO, [context, frame_id, url, main_frame] {
    CefRefPtr<CefRequestHandler> request_handler = context->request_handler();
    if (!request_handler)
      return;
    CefRefPtr<RequestImpl> request = new RequestImpl();
    request->SetURL(url);
    request->SetResourceType(main_frame ? RT_MAIN_FRAME : RT_SUB_FRAME);
    request->AssignIdentifier();
    // Comes last, since the setters above need a writable request.
    request->SetReadOnly();
    CefRefPtr<CefFrame> frame = context->frame(frame_id);
    bool disable_default_handling = false;
    CefRefPtr<CefResourceRequestHandler> handler = request_handler->GetResourceRequestHandler(
        context->browser(), frame, request.get(), true, false, "", disable_default_handling);
    bool allow_os_execution = false;
    if (handler)
      handler->OnProtocolExecution(context->browser(), frame, request.get(), allow_os_execution);
    if (allow_os_execution)
      OpenWithSystem(url);
  });
}

}  // namespace cef_internal
