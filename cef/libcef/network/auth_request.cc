/*
 * Carries one authentication challenge from the engine to the client's request handler and its
 * answer back. Start wraps the challenge in a ref-counted callback and moves to the IO thread,
 * where the handler may answer through that callback at once or later. Whatever the outcome, the
 * callback sends at most one ContinueWithAuth, on the session the challenge came from.
 */
#include "libcef/network/auth_request.h"

#include "include/cef_request_handler.h"
#include "libcef/browser/thread_util.h"
#include "libcef/devtools/protocol/protocol.h"
#include "libcef/url/url_parser.h"

namespace cef_internal {
namespace {

namespace fetch = cef_engine::protocol::fetch;

// Answers the challenge once; released unanswered it cancels.
class AuthCallback : public CefAuthCallback {
 public:
  AuthCallback(std::shared_ptr<InterceptionContext> context,
               std::string session_id,
               std::string request_id)
      : context_(std::move(context)),
        session_id_(std::move(session_id)),
        request_id_(std::move(request_id)) {}

  // CefAuthCallback methods:
  void Continue(const CefString& username, const CefString& password) override {
    Answer({.response = Response::kProvideCredentials,
            .username = username.ToString(),
            .password = password.ToString()});
  }
  void Cancel() override { Answer({.response = Response::kCancelAuth}); }

 private:
  // Dropping the last reference cancels, so a client that returns true and then forgets the
  // callback does not leave the request paused. After an earlier answer this does nothing.
  ~AuthCallback() override { Cancel(); }

  using Response = fetch::AuthChallengeResponse::Response;

  void Answer(fetch::AuthChallengeResponse answer) {
    {
      // The lock covers only the flag: the first of Continue, Cancel and the destructor wins,
      // whatever their threads, and Send runs outside the lock.
      std::lock_guard<std::mutex> lock(mutex_);
      if (answered_)
        return;
      answered_ = true;
    }
    context_->Send(fetch::ContinueWithAuth{.request_id = request_id_,
                                           .auth_challenge_response = std::move(answer)},
                   session_id_);
  }

  const std::shared_ptr<InterceptionContext> context_;
  const std::string session_id_;
  const std::string request_id_;
  std::mutex mutex_;
  bool answered_ = false;

  IMPLEMENT_REFCOUNTING(AuthCallback);
};

// A given port wins: "8080" gives 8080. With an empty port, "https" gives 443 and other schemes
// 80.
int PortOf(const CefURLParts& parts) {
  if (!parts.port.empty())
    return std::atoi(parts.port.ToString().c_str());
  return parts.scheme.ToString() == "https" ? 443 : 80;
}

}  // namespace

void AuthRequest::Start(std::shared_ptr<InterceptionContext> context,
                        const fetch::AuthRequiredEvent& event,
                        const std::string& session_id) {
  CefRefPtr<AuthCallback> callback = new AuthCallback(context, session_id, event.request_id);
  // Copied because the posted task may run after the caller's `event` is gone.
  const fetch::AuthChallenge challenge = event.auth_challenge;
  PostWork(TID_IO, [context, callback, challenge] {
    CefRefPtr<CefRequestHandler> handler = context->request_handler();
    if (!handler)
      return callback->Cancel();
    CefURLParts parts;
    ParseURL(challenge.origin, parts);
    const bool is_proxy = challenge.source == fetch::AuthChallenge::Source::kProxy;
    if (!handler->GetAuthCredentials(context->browser(), challenge.origin, is_proxy, parts.host,
                                     PortOf(parts), challenge.realm, challenge.scheme,
                                     callback.get())) {
      // Has no effect if the handler already answered through the callback before it returned
      // false.
      callback->Cancel();
    }
  });
}

}  // namespace cef_internal
