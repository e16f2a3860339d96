/*
 * Forwards log lines to the renderer process through the browser's main frame. append formats and
 * masks each line and queues it; once setBrowser has run, it also calls sendLogs, which sends the
 * queue oldest first. The mutex guards the queue, the browser and the ready flag together.
 */
#include "shared/log_proxy_appender.h"

#include <log4cxx/helpers/transcoder.h>
#include <log4cxx/logger.h>
#include <log4cxx/patternlayout.h>
#include <log4cxx/private/appenderskeleton_priv.h>

#include "include/cef_frame.h"
#include "include/cef_process_message.h"
#include "shared/vek_configuration.h"

using namespace log4cxx;

IMPLEMENT_LOG4CXX_OBJECT(LogProxyAppender)

LogProxyAppender::LogProxyAppender() = default;

LogProxyAppender::~LogProxyAppender() = default;

std::shared_ptr<LogProxyAppender> LogProxyAppender::Create() {
  auto appender = std::make_shared<LogProxyAppender>();
  appender->setName(LOG4CXX_STR("AddLogAppender"));
  appender->setLayout(
      std::make_shared<PatternLayout>(LOG4CXX_STR("%d [%t] %-5p %c - %m%n")));
  appender->setThreshold(Level::getInfo());
  return appender;
}

std::shared_ptr<LogProxyAppender> LogProxyAppender::Find() {
  // Searches by the name that Create sets, so the two strings must stay equal.
  return log4cxx::cast<LogProxyAppender>(
      Logger::getRootLogger()->getAppender(LOG4CXX_STR("AddLogAppender")));
}

void LogProxyAppender::close() {
  m_priv->closed = true;
}

bool LogProxyAppender::requiresLayout() const {
  // append falls back to the bare message when there is no layout.
  return false;
}

void LogProxyAppender::setBrowser(CefRefPtr<CefBrowser> browser) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  browser_ = browser;
  // Sends nothing itself: waiting lines leave with the next append or sendLogs.
  ready_ = true;
}

void LogProxyAppender::sendLogs() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  CefRefPtr<CefFrame> frame = browser_ ? browser_->GetMainFrame() : nullptr;
  // Without a main frame the lines stay queued for a later call.
  if (!frame)
    return;
  for (const auto& [level, line] : pending_lines_) {
    CefRefPtr<CefProcessMessage> message =
        CefProcessMessage::Create("AddLogAppender");
    CefRefPtr<CefListValue> arguments = message->GetArgumentList();
    arguments->SetString(0, level);
    arguments->SetString(1, line);
    frame->SendProcessMessage(PID_RENDERER, message);
  }
  pending_lines_.clear();
}

void LogProxyAppender::append(const spi::LoggingEventPtr& event,
                              helpers::Pool& pool) {
  LogString formatted;
  if (LayoutPtr layout = getLayout())
    layout->format(formatted, event, pool);
  else
    formatted = event->getRenderedMessage();
  LOG4CXX_ENCODE_CHAR(line, formatted);
  LOG4CXX_ENCODE_CHAR(level, event->getLevel()->toString());
  std::string masked = maskSecret(line);

  std::lock_guard<std::recursive_mutex> lock(mutex_);
  pending_lines_.emplace_back(ToLower(level), std::move(masked));
  // The oldest line is dropped, so the queue stays bounded while no browser is there.
  if (pending_lines_.size() > kMaxPendingLines)
    pending_lines_.pop_front();
  // sendLogs locks the mutex again on this thread, which is why it has to be recursive.
  if (ready_)
    sendLogs();
}
