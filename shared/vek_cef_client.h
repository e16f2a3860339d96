#ifndef SHARED_VEK_CEF_CLIENT_H_
#define SHARED_VEK_CEF_CLIENT_H_

#include <string>
#include <vector>

#include "include/internal/cef_types_wrappers.h"
#include "include/wrapper/cef_scoped_temp_dir.h"

// The browser's per-run client: its CEF settings and the platform hooks that
// the configuration's change callbacks call. Made once by start-up.
class VekCefClient {
 public:
  VekCefClient();

  // Hooks for the switch lists of other platforms; both leave |arguments| as
  // they are.
  virtual void AppendCommonArguments(std::vector<std::string>& arguments);
  virtual void AppendPlatformArguments(std::vector<std::string>& arguments);

  virtual ~VekCefClient();
  VekCefClient(const VekCefClient&) = delete;
  VekCefClient& operator=(const VekCefClient&) = delete;

  // A new uniquely named root cache folder for this run, no cache path, log
  // severity WARNING and the bundle's renderer script "renderer/bridge.js";
  // throws std::runtime_error when no folder can be made.
  CefSettings getCEFSettings();

  // Hooks of the configuration's change callbacks, on the main thread.
  // Asks for (true) or releases (false) a keyboard grab. The kiosk
  // presentation holds the grab while it lasts (the platform takes it once the
  // window is viewable and logs whether it holds), so true when asked while
  // that presentation is up; a release changes nothing.
  virtual bool CheckKeys(bool grab);
  // Both do nothing here.
  virtual void SetSingleWindow(bool single);
  virtual void SetMaximized(bool maximized);

 private:
  CefScopedTempDir root_cache_dir_;
};

#endif  // SHARED_VEK_CEF_CLIENT_H_
