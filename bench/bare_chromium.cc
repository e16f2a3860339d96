/*
 * Starts a private Chromium on a temporary profile, then creates and attaches one page. The
 * constructor's steps depend on each other in order, and a failed one returns early with session_
 * empty. Callers check ok() before Call(), because connection() dereferences engine_.
 */
#include "bare_chromium.h"

#include "libcef/browser/engine_lockdown.h"

namespace devtools = cef_engine::devtools;

namespace {

constexpr auto kPatience = std::chrono::seconds(60);

}  // namespace

BareChromium::BareChromium() {
  devtools::LaunchOptions options;
  std::string error;
  if (!profile_.CreateUniqueTempDir())
    return;
  options.profile_dir = profile_.GetPath().ToString();
  if (!cef_internal::LockDownEngine(&options, &error))
    return;
  engine_ = devtools::Engine::Launch(options, nullptr, &error);
  if (!engine_ || !engine_->WaitUntilReady(kPatience, &error))
    return;
  Json::Value target;
  target["url"] = "about:blank";
  target["newWindow"] = true;
  // The empty session id addresses the browser itself, since the page has no session yet.
  target_id_ = connection()->SendSync("Target.createTarget", target, "", kPatience)
                   .result["targetId"]
                   .asString();
  Json::Value attach;
  attach["targetId"] = target_id_;
  attach["flatten"] = true;
  session_ = connection()->SendSync("Target.attachToTarget", attach, "", kPatience)
                 .result["sessionId"]
                 .asString();
}

devtools::Reply BareChromium::Call(const std::string& method, const Json::Value& params) {
  return connection()->SendSync(method, params, session_, kPatience);
}
