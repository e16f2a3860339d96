#ifndef SHARED_LOG_PROXY_APPENDER_H_
#define SHARED_LOG_PROXY_APPENDER_H_

#include <log4cxx/appenderskeleton.h>

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "include/cef_browser.h"

namespace log4cxx {

// The program's only log4cxx appender: keeps each formatted line (the device
// secret masked) and, once a browser is set, sends every line to its main
// frame as the process message "AddLogAppender" (level in lower case, line).
// Any thread; the lines, the browser and the ready flag are under one lock.
class LogProxyAppender : public AppenderSkeleton {
 public:
  DECLARE_LOG4CXX_OBJECT(LogProxyAppender)
  BEGIN_LOG4CXX_CAST_MAP()
  LOG4CXX_CAST_ENTRY(LogProxyAppender)
  LOG4CXX_CAST_ENTRY_CHAIN(AppenderSkeleton)
  END_LOG4CXX_CAST_MAP()

  // Lines kept while no browser takes them; beyond it the oldest are dropped,
  // so a page that never asks for the logs cannot grow memory without end.
  static constexpr size_t kMaxPendingLines = 10000;

  LogProxyAppender();
  ~LogProxyAppender() override;

  // A new appender named "AddLogAppender" that formats with the pattern
  // "%d [%t] %-5p %c - %m%n" and takes events from INFO up.
  static std::shared_ptr<LogProxyAppender> Create();

  // The root logger's appender named "AddLogAppender"; null before the
  // configuration store has installed it.
  static std::shared_ptr<LogProxyAppender> Find();

  // Appender methods:
  void close() override;
  bool requiresLayout() const override;

  // The browser whose main frame receives the lines (null: keep them again).
  // The first call makes every later line go out as soon as it is appended.
  void setBrowser(CefRefPtr<CefBrowser> browser);

  // Sends the pending lines in order and forgets them; keeps them while there
  // is no browser or it has no main frame.
  void sendLogs();

 protected:
  // AppenderSkeleton methods:
  void append(const spi::LoggingEventPtr& event, helpers::Pool& pool) override;

 private:
  std::recursive_mutex mutex_;
  std::deque<std::pair<std::string, std::string>> pending_lines_;
  CefRefPtr<CefBrowser> browser_;
  bool ready_ = false;
};

LOG4CXX_PTR_DEF(LogProxyAppender);

}  // namespace log4cxx

#endif  // SHARED_LOG_PROXY_APPENDER_H_
