/*
 * Keeps tests apart although they share one configuration store and one global command line. The
 * constructor attaches a client and clears the switches, and the destructor empties the lists and
 * settings again. Posted tasks are queued and run on the thread that calls RunPending.
 */
#include "handler/handler_fixture.h"

#include "include/cef_command_line.h"
#include "shared/vek_cef_client.h"

namespace handler_test {

namespace {

// Settings that the tests set; emptied after each test.
const char* const kSettings[] = {"baseUrl", "startupUrl", "toolkitUrl", "deviceId",
                                 "secret",  "updateFile", "updateUrl"};

}  // namespace

void TestMainLoop::PostTask(CefRefPtr<CefTask> task) {
  std::lock_guard<std::mutex> lock(lock_);
  tasks_.push_back(task);
}

bool TestMainLoop::RunsTasksOnCurrentThread() const {
  return std::this_thread::get_id() == main_thread_;
}

size_t TestMainLoop::RunPending() {
  // The queue is swapped out under the lock and run after its release, so a task may itself call
  // PostTask without deadlock; what it posts waits for the next call.
  std::vector<CefRefPtr<CefTask>> tasks;
  {
    std::lock_guard<std::mutex> lock(lock_);
    tasks.swap(tasks_);
  }
  for (const CefRefPtr<CefTask>& task : tasks)
    task->Execute();
  return tasks.size();
}

HandlerTest::HandlerTest() {
  // Lets the prefix setters store their lists, as after start-up.
  static VekCefClient* client = new VekCefClient();
  config().AttachClient(client);
  SetSwitches({});
}

HandlerTest::~HandlerTest() {
  handler_ = nullptr;
  config().SetValidURLPrefix({});
  config().SetAuthorizedHeaderPrefix({});
  for (const char* key : kSettings)
    config().SetStringConfig(key, "");
  config().setSecurity("AllowPrintScreen", false);
  config().setSecurity("autoUpdate", false);
  config().setSecurity("AllowMouseRightClick", false);
  SetSwitches({});
}

// static
void HandlerTest::SetSwitches(const std::vector<std::string>& switches) {
  // The first argument is taken as the program's name, so without it the first switch would be
  // lost.
  std::vector<std::string> args = {"handler_test"};
  for (const std::string& name : switches)
    args.push_back("--" + name);
  // These pointers borrow from args, which must not grow from here on.
  std::vector<const char*> argv;
  for (const std::string& arg : args)
    argv.push_back(arg.c_str());
  CefCommandLine::GetGlobalCommandLine()->InitFromArgv(static_cast<int>(argv.size()),
                                                        argv.data());
}

CefRefPtr<client::ClientHandlerStd> HandlerTest::MakeHandler(bool with_controls) {
  handler_ = new client::ClientHandlerStd(&delegate_, with_controls, "https://ignored/");
  return handler_;
}

}  // namespace handler_test
