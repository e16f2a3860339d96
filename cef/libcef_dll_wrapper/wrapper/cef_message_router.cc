/*
 * Routes queries that pages send as process messages to the registered handlers and sends their
 * answers back to the asking frame. OnProcessMessageReceived records a query as pending under its
 * browser, frame and query id, then offers it to the handlers in order until one takes it. That
 * handler answers through a QueryCallback, which ends in Answer; removal, navigation, closing or a
 * cancel message ends queries through CancelWhere. The pending map has no lock, so it belongs to
 * the UI thread.
 */
#include "include/wrapper/cef_message_router.h"

#include <map>
#include <tuple>
#include <vector>

#include "include/wrapper/cef_closure_task.h"
#include "include/wrapper/cef_helpers.h"

namespace {

// Sent both for queries that are canceled and for those that no handler takes.
constexpr int kCanceledErrorCode = -1;
constexpr char kCanceledErrorMessage[] = "The query has been canceled";

// Declared ahead because QueryCallback holds a router whose class is defined after it.
class MessageRouterBrowserSide;

// Answers one query on the main thread, once (a persistent query any number of times).
class QueryCallback : public CefMessageRouterBrowserSide::Callback {
 public:
  QueryCallback(scoped_refptr<MessageRouterBrowserSide> router,
                int browser_id,
                std::string frame_id,
                int64_t query_id)
      : router_(router),
        browser_id_(browser_id),
        frame_id_(std::move(frame_id)),
        query_id_(query_id) {}

  // CefMessageRouterBrowserSide::Callback methods:
  void Success(const CefString& response) override;
  void Failure(int error_code, const CefString& error_message) override;

 private:
  // The reference keeps the router alive as long as a handler holds the callback. The query is
  // named by its ids, not by a pointer to its entry, so an answer after the entry is gone finds
  // nothing and is dropped.
  const scoped_refptr<MessageRouterBrowserSide> router_;
  const int browser_id_;
  const std::string frame_id_;
  const int64_t query_id_;

  IMPLEMENT_REFCOUNTING(QueryCallback);
};

class MessageRouterBrowserSide : public CefMessageRouterBrowserSide {
 public:
  // With a query function named "ask" the message name is "askMsg"; routers with different
  // function names thus ignore each other's messages.
  explicit MessageRouterBrowserSide(const CefMessageRouterConfig& config)
      : query_message_(config.js_query_function.ToString() + "Msg"),
        cancel_message_(config.js_cancel_function.ToString() + "Msg") {}

  // Sends the answer to a pending query; a failure or a one-time answer ends it.
  void Answer(int browser_id,
              const std::string& frame_id,
              int64_t query_id,
              bool success,
              const CefString& response,
              int error_code) {
    // Handlers may answer from any thread, but the pending map is used on the UI thread, so the
    // call repeats itself there with its arguments bound.
    if (!CefCurrentlyOn(TID_UI)) {
      CefPostTask(TID_UI,
                  base::BindOnce(&MessageRouterBrowserSide::Answer, scoped_refptr(this), browser_id,
                                 frame_id, query_id, success, response, error_code));
      return;
    }
    // No entry means the query was answered, canceled or declined before, so the answer is
    // dropped.
    auto found = pending_.find({browser_id, frame_id, query_id});
    if (found == pending_.end())
      return;
    // The frame is copied out first, since erasing the entry destroys its reference.
    CefRefPtr<CefFrame> frame = found->second.frame;
    // A persistent query stays pending after each success and ends with its first failure.
    if (!success || !found->second.persistent)
      pending_.erase(found);
    SendAnswer(frame, query_id, success, response, error_code);
  }

  // CefMessageRouterBrowserSide methods:
  bool AddHandler(Handler* handler, bool first) override {
    // A handler is registered once at most; adding it again changes nothing, not even its place.
    if (std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end())
      return false;
    handlers_.insert(first ? handlers_.begin() : handlers_.end(), handler);
    return true;
  }
  bool RemoveHandler(Handler* handler) override {
    auto found = std::find(handlers_.begin(), handlers_.end(), handler);
    if (found == handlers_.end())
      return false;
    // Its queries are canceled while the handler is still registered, so it hears of each one
    // before it is dropped, and no entry is left pointing at it.
    CancelWhere([&](const Key&, const Pending& query) { return query.handler == handler; }, true);
    handlers_.erase(found);
    return true;
  }
  void CancelPending(CefRefPtr<CefBrowser> browser, Handler* handler) override {
    // A null browser or handler matches every one, so two nulls cancel all pending queries.
    CancelWhere(
        [&](const Key& key, const Pending& query) {
          return (!browser || std::get<0>(key) == browser->GetIdentifier()) &&
                 (!handler || query.handler == handler);
        },
        true);
  }
  int GetPendingCount(CefRefPtr<CefBrowser> browser, Handler* handler) override {
    return static_cast<int>(std::count_if(pending_.begin(), pending_.end(), [&](const auto& entry) {
      return (!browser || std::get<0>(entry.first) == browser->GetIdentifier()) &&
             (!handler || entry.second.handler == handler);
    }));
  }
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override { CancelOfBrowser(browser); }
  void OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser) override {
    CancelOfBrowser(browser);
  }
  // A navigation ends the queries of this frame only; other frames of the browser keep theirs. The
  // page that asked is being replaced, so it gets no error.
  void OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame) override {
    if (!browser || !frame)
      return;
    const std::string frame_id = frame->GetIdentifier().ToString();
    CancelWhere(
        [&](const Key& key, const Pending&) {
          return std::get<0>(key) == browser->GetIdentifier() && std::get<1>(key) == frame_id;
        },
        false);
  }
  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser,
                                CefRefPtr<CefFrame> frame,
                                cef_process_id_t source_process,
                                CefRefPtr<CefProcessMessage> message) override {
    const std::string name = message->GetName().ToString();
    // False leaves a foreign message to other receivers; a message with one of our names counts as
    // handled even when it is malformed.
    if (name != query_message_ && name != cancel_message_)
      return false;
    CefRefPtr<CefListValue> args = message->GetArgumentList();
    if (!browser || !frame || !args || args->GetSize() < 1)
      return true;
    const int64_t query_id = args->GetInt(0);
    const Key key{browser->GetIdentifier(), frame->GetIdentifier().ToString(), query_id};
    if (name == cancel_message_) {
      // The page asked for the cancel itself, so only the handler is told.
      CancelWhere([&](const Key& pending, const Pending&) { return pending == key; }, false);
      return true;
    }
    // The text and the persistent flag may be missing and then default to an empty request and a
    // one-time query.
    const CefString request = args->GetSize() > 1 ? args->GetString(1) : CefString();
    const bool persistent = args->GetSize() > 2 && args->GetBool(2);
    // Iterates over a copy, because a handler may add or remove handlers during OnQuery, which
    // would invalidate iterators into the member list.
    for (Handler* handler : std::vector<Handler*>(handlers_)) {
      // Recorded before OnQuery, so that an answer given inside that call already finds its entry.
      pending_[key] = {handler, frame, persistent};
      CefRefPtr<QueryCallback> callback =
          new QueryCallback(this, std::get<0>(key), std::get<1>(key), query_id);
      if (handler->OnQuery(browser, frame, query_id, request, persistent, callback.get()))
        return true;
      // A handler that declined must not stay the owner; after the last one, nothing is left
      // pending.
      pending_.erase(key);
    }
    // No handler took the query, so the page gets an error instead of waiting without end.
    SendAnswer(frame, query_id, false, kCanceledErrorMessage, kCanceledErrorCode);
    return true;
  }

 private:
  using Key = std::tuple<int, std::string, int64_t>;
  struct Pending {
    Handler* handler = nullptr;
    CefRefPtr<CefFrame> frame;
    bool persistent = false;
  };

  void SendAnswer(CefRefPtr<CefFrame> frame,
                  int64_t query_id,
                  bool success,
                  const CefString& text,
                  int error_code) {
    CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create(query_message_);
    CefRefPtr<CefListValue> args = message->GetArgumentList();
    // The list is [id, true, text] for a success and [id, false, code, text] for a failure, so the
    // text sits at index 2 or 3 depending on the flag at index 1.
    args->SetInt(0, static_cast<int>(query_id));
    args->SetBool(1, success);
    if (success) {
      args->SetString(2, text);
    } else {
      args->SetInt(2, error_code);
      args->SetString(3, text);
    }
    frame->SendProcessMessage(PID_RENDERER, message);
  }

  void CancelOfBrowser(CefRefPtr<CefBrowser> browser) {
    if (browser) {
      CancelWhere([&](const Key& key,
                      const Pending&) { return std::get<0>(key) == browser->GetIdentifier(); },
                  false);
    }
  }

  // Ends the pending queries that `matches`: their handlers hear of it; with `tell_page` the
  // page gets the cancel error.
  template <typename Matches>
  void CancelWhere(Matches matches, bool tell_page) {
    // The matches leave the map before any handler is called. OnQueryCanceled may come back into
    // the router and change the map, which would break the loop above, and an answer tried from
    // there finds no entry.
    std::vector<std::pair<Key, Pending>> cancelled;
    for (auto it = pending_.begin(); it != pending_.end();) {
      if (matches(it->first, it->second)) {
        cancelled.emplace_back(*it);
        it = pending_.erase(it);
      } else {
        ++it;
      }
    }
    for (const auto& [key, query] : cancelled) {
      CefRefPtr<CefBrowser> browser = query.frame ? query.frame->GetBrowser() : nullptr;
      query.handler->OnQueryCanceled(browser, query.frame, std::get<2>(key));
      if (tell_page)
        SendAnswer(query.frame, std::get<2>(key), false, kCanceledErrorMessage, kCanceledErrorCode);
    }
  }

  const std::string query_message_;
  const std::string cancel_message_;
  std::vector<Handler*> handlers_;
  std::map<Key, Pending> pending_;
};

// Defined down here because calling Answer needs the complete router class.
void QueryCallback::Success(const CefString& response) {
  router_->Answer(browser_id_, frame_id_, query_id_, true, response, 0);
}

void QueryCallback::Failure(int error_code, const CefString& error_message) {
  router_->Answer(browser_id_, frame_id_, query_id_, false, error_message, error_code);
}

}  // namespace

CefRefPtr<CefMessageRouterBrowserSide> CefMessageRouterBrowserSide::Create(
    const CefMessageRouterConfig& config) {
  return new MessageRouterBrowserSide(config);
}
