// The page bridge of the client handler: the process messages and events that the test
// engine's page sends, the immediate exit and the self-update trigger.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ios>
#include <sstream>

#include "common/binary_value_utils.h"
#include "include/base/cef_logging.h"
#include "include/cef_shared_process_message_builder.h"
#include "mac/VekTessary/Source/platform_info.h"
#include "shared/browser/client_handler.h"
#include "shared/log_proxy_appender.h"
#include "shared/vek_configuration.h"
#include "shared/vek_tessary.h"
#include "shared/vek_update.h"

namespace client {

namespace {

const char kSecurityDetailsScript[] =
    "VEK.eventBridge.receiver.emit('SecurityDetailsBT', null);";
const char kPlatformInfoScriptStart[] =
    "VEK.eventBridge.receiver.emit('PlatformInfoResponse', JSON.stringify(";
const char kPlatformInfoScriptEnd[] = "));";
const char kDoSendLogsScript[] = "VEK_native.emit({'event': 'DoSendLogs'});";
const char kUpdateConfigDoneScript[] = "VEK.eventBridge.receiver.emit('UpdateConfigDone', {});";

const char kUpgradeDownloadFailed[] = "upgrade_download_failed";
const char kUpgradeProcessFailed[] = "upgrade_process_failed";

// The renderer's test record: an id at byte 0 and its start time at byte 8.
constexpr size_t kRendererRecordSize = 16;
// The browser's: the id, four zero bytes, the duration since the renderer's start and the
// moment of the reply.
constexpr size_t kBrowserRecordSize = 24;

// One received message with where it came from.
struct Message {
  ClientHandler* handler;
  CefRefPtr<CefBrowser> browser;
  CefRefPtr<CefFrame> frame;
  cef_process_id_t source_process;
  CefRefPtr<CefProcessMessage> message;
  bv_utils::TimePoint receipt_time;

  CefRefPtr<CefListValue> args() const { return message->GetArgumentList(); }

  // Argument `index` as a string; empty when it is missing or of another type.
  std::string StringArg(size_t index) const {
    CefRefPtr<CefListValue> list = args();
    return list && index < list->GetSize() ? list->GetString(index).ToString() : std::string();
  }
};

void RunInMainFrame(CefRefPtr<CefBrowser> browser, const std::string& script) {
  if (CefRefPtr<CefFrame> frame = browser->GetMainFrame())
    frame->ExecuteJavaScript(script, CefString(), 0);
}

void SendToMainFrame(CefRefPtr<CefBrowser> browser,
                     cef_process_id_t target,
                     const std::string& name,
                     const std::string& text) {
  CefRefPtr<CefFrame> frame = browser->GetMainFrame();
  if (!frame)
    return;
  CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create(name);
  message->GetArgumentList()->SetString(0, text);
  frame->SendProcessMessage(target, message);
}

// The browser's test record for a renderer's, as long as the received payload when that is
// longer than the record.
std::vector<uint8_t> BrowserTestRecord(const bv_utils::RendererMessage& renderer,
                                       bv_utils::TimePoint receipt_time,
                                       size_t payload_size) {
  std::vector<uint8_t> record(std::max(kBrowserRecordSize, payload_size), 0);
  const int32_t test_id = renderer.test_id;
  const int64_t duration = (receipt_time - renderer.start_time).count();
  const int64_t sent = bv_utils::Now().time_since_epoch().count();
  std::memcpy(record.data(), &test_id, sizeof(test_id));
  std::memcpy(record.data() + 8, &duration, sizeof(duration));
  std::memcpy(record.data() + 16, &sent, sizeof(sent));
  return record;
}

bool OnFocusedNodeChanged(const Message& m) {
  return true;
}

bool OnTestSendProcessMessage(const Message& m) {
  CefRefPtr<CefListValue> args = m.args();
  if (!args || args->GetType(0) != VTYPE_BINARY)
    return false;
  CefRefPtr<CefBinaryValue> payload = args->GetBinary(0);
  if (!payload || payload->GetSize() < kRendererRecordSize)
    return false;
  const std::vector<uint8_t> record = BrowserTestRecord(
      bv_utils::GetRendererMsgFromBinary(payload), m.receipt_time, payload->GetSize());
  CefRefPtr<CefProcessMessage> reply = CefProcessMessage::Create(m.message->GetName());
  reply->GetArgumentList()->SetBinary(0, bv_utils::CreateCefBinaryValue(record));
  m.frame->SendProcessMessage(PID_RENDERER, reply);
  return true;
}

bool OnTestSendSharedMessage(const Message& m) {
  CefRefPtr<CefSharedMemoryRegion> region = m.message->GetSharedMemoryRegion();
  if (!region || !region->IsValid() || region->Size() < kRendererRecordSize)
    return false;
  bv_utils::RendererMessage renderer;
  std::memcpy(&renderer, region->Memory(), sizeof(renderer));
  const std::vector<uint8_t> record =
      BrowserTestRecord(renderer, m.receipt_time, region->Size());
  CefRefPtr<CefSharedProcessMessageBuilder> builder =
      CefSharedProcessMessageBuilder::Create(m.message->GetName(), record.size());
  if (!builder || !builder->Memory())
    return false;
  bv_utils::CopyDataIntoMemory(record, builder->Memory());
  m.frame->SendProcessMessage(PID_RENDERER, builder->Build());
  return true;
}

bool OnGetVekConfiguration(const Message& m) {
  SendToMainFrame(m.browser, m.source_process, "SetVekConfiguration",
                  VekConfiguration::get()->GetConfigText());
  return true;
}

bool OnQuit(const Message& m) {
  LOG(INFO) << "Quit message executing";
  int exit_code = 0;
  CefRefPtr<CefListValue> args = m.args();
  if (args && args->GetSize() > 0) {
    const cef_value_type_t type = args->GetType(0);
    LOG(WARNING) << "Exit code type [" << static_cast<int>(type) << "]";
    if (type == VTYPE_INT)
      exit_code = args->GetInt(0);
  }
  LOG(INFO) << "Exit code [" << exit_code << "]";
  std::ostringstream thread;
  thread << std::hex << VekHelpers::getThreadId();
  LOG(ERROR) << "Quitting process " << VekHelpers::getPid() << ", thread " << thread.str();
  ClientHandler::TerminateApp(m.browser, exit_code);
}

bool OnSecurityUpdate(const Message& m) {
  CefRefPtr<CefListValue> args = m.args();
  if (!args || args->GetSize() != 1)
    return false;
  const std::string text = m.StringArg(0);
  LOG(INFO) << "Client handler parsing JSON: " << maskSecret(text);
  VekConfiguration::get()->parseJSONConfiguration(text, false);
  RunInMainFrame(m.browser, kSecurityDetailsScript);
  return true;
}

bool OnSendPlatformInfo(const Message& m) {
  RunInMainFrame(m.browser, kPlatformInfoScriptStart + platform_info::toJSONString() +
                                kPlatformInfoScriptEnd);
  return true;
}

bool OnReadinessPass(const Message& m) {
  LOG(INFO) << "Readiness Check OK";
  return true;
}

bool OnReadinessFail(const Message& m) {
  const std::string reason = m.StringArg(1);
  LOG(WARNING) << "Readiness Check Fail, reason = " << reason;
  if (reason.find("client-out-of-date") == std::string::npos)
    return true;
  LOG(ERROR) << "Readiness Check Fail, client out of date";
  if (VekConfiguration::checkPermission("autoUpdate"))
    m.handler->PerformUpdate();
  return true;
}

bool OnSecurityDetails(const Message& m) {
  SendToMainFrame(m.browser, PID_RENDERER, "securityUpdate", m.StringArg(1));
  return true;
}

bool OnClearCacheEvent(const Message& m) {
  m.handler->ClearCache(true);
  return false;
}

bool OnSendLogs(const Message& m) {
  if (std::shared_ptr<log4cxx::LogProxyAppender> appender = log4cxx::LogProxyAppender::Find()) {
    appender->setBrowser(m.browser);
    appender->sendLogs();
  }
  RunInMainFrame(m.browser, kDoSendLogsScript);
  return true;
}

bool OnDoSendLogs(const Message& m) {
  return true;
}

bool OnTestExit(const Message& m) {
  LOG(INFO) << "Got test exit event, clearing cache";
  VekConfiguration::get()->SetValidURLPrefix({});
  m.handler->ClearCache(true);
  return false;
}

bool OnUpdateConfig(const Message& m) {
  const std::string text = m.StringArg(1);
  LOG(INFO) << "Got update config JSON: " << maskSecret(text);
  VekConfiguration* config = VekConfiguration::get();
  config->parseJSONConfiguration(text, false);
  config->updateConfig(text);
  RunInMainFrame(m.browser, kUpdateConfigDoneScript);
  return true;
}

bool OnQuitEvent(const Message& m) {
  LOG(INFO) << "Received quit message from HOLT, exiting...";
  ClientHandler::TerminateApp(m.browser, 0);
}

using Handler = bool (*)(const Message&);

struct Route {
  const char* name;
  Handler handle;
};

constexpr Route kEvents[] = {
    {"readiness_pass", OnReadinessPass},
    {"readiness_fail", OnReadinessFail},
    {"SecurityDetails", OnSecurityDetails},
    {"ClearCache", OnClearCacheEvent},
    {"SendLogs", OnSendLogs},
    {"DoSendLogs", OnDoSendLogs},
    {"TestExit", OnTestExit},
    {"UpdateConfig", OnUpdateConfig},
    {"quit", OnQuitEvent},
};

Handler Find(const Route* begin, const Route* end, const std::string& name) {
  const Route* route =
      std::find_if(begin, end, [&](const Route& r) { return name == r.name; });
  return route == end ? nullptr : route->handle;
}

bool OnEvent(const Message& m) {
  CefRefPtr<CefListValue> args = m.args();
  if (!args || args->GetSize() == 0) {
    LOG(WARNING) << "event with no name";
    return false;
  }
  const std::string name = m.StringArg(0);
  LOG(INFO) << "event_name:" << name;
  if (Handler handle = Find(std::begin(kEvents), std::end(kEvents), name))
    return handle(m);
  LOG(WARNING) << "unrecognized event, name = " << name;
  return false;
}

constexpr Route kMessages[] = {
    {"ClientRenderer.FocusedNodeChanged", OnFocusedNodeChanged},
    {"testSendProcessMessage", OnTestSendProcessMessage},
    {"testSendSMRProcessMessage", OnTestSendSharedMessage},
    {"GetVekConfiguration", OnGetVekConfiguration},
    {"quit", OnQuit},
    {"securityUpdate", OnSecurityUpdate},
    {"sendPlatformInfo", OnSendPlatformInfo},
    {"event", OnEvent},
};

}  // namespace

bool ClientHandler::OnProcessMessageReceived(CefRefPtr<CefBrowser> browser,
                                             CefRefPtr<CefFrame> frame,
                                             cef_process_id_t source_process,
                                             CefRefPtr<CefProcessMessage> message) {
  const bv_utils::TimePoint receipt_time = bv_utils::Now();
  const std::string name = message->GetName().ToString();
  LOG(INFO) << "Client Handler: OnProcessMessageReceived: [" << name << "]";
  if (BaseClientHandler::OnProcessMessageReceived(browser, frame, source_process, message))
    return true;
  Handler handle = Find(std::begin(kMessages), std::end(kMessages), name);
  return handle &&
         handle({this, browser, frame, source_process, message, receipt_time});
}

// static
void ClientHandler::TerminateApp(CefRefPtr<CefBrowser> browser, int exit_code) {
  LOG(ERROR) << "Terminate App Browser Object: " << static_cast<const void*>(browser.get());
  // Not exit(): its static destructors would run while the framework's threads still use
  // what they destroy, and a crash there would turn `exit_code` into a signal.
  std::fflush(nullptr);
  _exit(exit_code);
}

void ClientHandler::PerformUpdate() {
  if (!first_browser_)
    return;
  CefRefPtr<CefFrame> frame = first_browser_->GetMainFrame();
  if (!frame)
    return;
  VekConfiguration* config = VekConfiguration::get();
  const std::string address = config->GetConfig("updateFile");
  const int result = address.empty() ? 1 : updater_->Run(address);
  if (result == 1 || result == 2)
    frame->LoadURL(config->GetErrorURL(kUpgradeDownloadFailed));
  else if (result == 3)
    frame->LoadURL(config->GetErrorURL(kUpgradeProcessFailed));
}

}  // namespace client
