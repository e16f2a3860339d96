/*
 * Runs a copy of the browser against a local HTTP server and drives its window from the test. The
 * server's handler records requests while the test thread adds pages and waits for reports, so one
 * mutex guards the pages and the record, and a condition variable wakes the waiting test. The
 * browser gets a temporary folder of its own, by which its processes and logs are found later.
 * Window input goes through two named pipes to a library preloaded into the browser, with one line
 * for a command and one for its answer.
 */
#include "e2e/e2e_support.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/server_loop.h"

namespace e2e {

namespace fs = std::filesystem;

LocalServer::LocalServer() {
  // The pattern matches every path, so the handler itself chooses the answer: a redirect wins over
  // a page added for the same path, then comes the fallback, then 404. Reports are recorded like
  // other requests but never looked up as pages.
  server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
    Record(request);
    if (request.path == "/report") {
      response.status = 204;
      return;
    }
    // Taken only after Record has returned, since Record locks the same mutex and it is not
    // recursive.
    std::lock_guard<std::mutex> lock(lock_);
    auto page = pages_.find(request.path);
    auto redirect = redirects_.find(request.path);
    if (redirect != redirects_.end())
      response.set_redirect(redirect->second);
    else if (page != pages_.end())
      response.set_content(page->second, content_types_[request.path].c_str());
    else if (fallback_)
      response.set_content(*fallback_, "text/html");
    else
      response.status = 404;
  });
  // The port is known before the constructor returns, so Url can be used at once.
  port_ = server_.bind_to_any_port("127.0.0.1");
  // Bound and listening already: connections wait in the backlog until the loop runs.
  thread_ = std::thread([this] { server_.listen_after_bind(); });
}

LocalServer::~LocalServer() {
  test_support::StopServerLoop(server_, thread_, port_);
}

std::string LocalServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalServer::AddPage(const std::string& path, const std::string& html,
                          const std::string& content_type) {
  std::lock_guard<std::mutex> lock(lock_);
  // Page and type are stored under one lock, so a page the handler finds has its type too.
  pages_[path] = html;
  content_types_[path] = content_type;
}

void LocalServer::SetFallback(const std::string& html) {
  std::lock_guard<std::mutex> lock(lock_);
  // An empty text still counts as set and replaces the 404.
  fallback_ = html;
}

void LocalServer::AddRedirect(const std::string& path, const std::string& location) {
  std::lock_guard<std::mutex> lock(lock_);
  redirects_[path] = location;
}

void LocalServer::Record(const httplib::Request& request) {
  // Filled in before the lock is taken; the multimaps keep names that occur more than once.
  Request record{request.method, request.path, {}, {}};
  for (const auto& [name, value] : request.headers)
    record.headers.emplace(name, value);
  for (const auto& [name, value] : request.params)
    record.params.emplace(name, value);
  std::lock_guard<std::mutex> lock(lock_);
  requests_.push_back(record);
  changed_.notify_all();
}

std::vector<Request> LocalServer::Requests() const {
  std::lock_guard<std::mutex> lock(lock_);
  // The copy is made under the lock, so callers can go through it while new requests arrive.
  return requests_;
}

std::vector<std::string> LocalServer::Reports(const std::string& name) const {
  std::vector<std::string> values;
  for (const Request& request : Requests()) {
    auto found = request.params.find("name");
    if (request.path == "/report" && found != request.params.end() && found->second == name) {
      auto value = request.params.find("value");
      // A report without a value still counts, as an empty string, so waits for a number of
      // reports include it.
      values.push_back(value == request.params.end() ? "" : value->second);
    }
  }
  return values;
}

std::optional<std::string> LocalServer::WaitForReport(const std::string& name,
                                                      std::chrono::seconds timeout) const {
  const std::vector<std::string> values = WaitForReports(name, 1, timeout);
  if (values.empty())
    return std::nullopt;
  return values.front();
}

std::vector<std::string> LocalServer::WaitForReports(const std::string& name, size_t count,
                                                     std::chrono::seconds timeout) const {
  // The deadline is fixed once. Every recorded request wakes the wait, and a timeout started anew
  // each time would let unrelated requests prolong it.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::unique_lock<std::mutex> lock(lock_);
  while (true) {
    // Reports locks the mutex itself, so it has to be free during the call.
    lock.unlock();
    std::vector<std::string> values = Reports(name);
    lock.lock();
    if (values.size() >= count ||
        changed_.wait_until(lock, deadline) == std::cv_status::timeout) {
      return values;
    }
  }
}

// temp_folder_ is built from bundle_, which therefore has to stay declared before it.
Browser::Browser(const std::string& configuration) : temp_folder_(bundle_.folder() + "/tmp") {
  fs::create_directory(temp_folder_);
  // The temporary stream closes at the end of the statement, so the whole text is in the file
  // before Start.
  std::ofstream(bundle_.config_path(), std::ios::binary) << configuration;
}

// The run, and with it every process of its group, ends before the copy goes.
Browser::~Browser() = default;

void Browser::AddResource(const std::string& name, const std::string& text) {
  const fs::path path = fs::path(bundle_.bundle_path()) / "Contents" / "Resources" / name;
  // `name` may contain folders the bundle does not have yet.
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

void Browser::Start(const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment) {
  // Has to come before WaitForExit, Output and Signal, which use run_ directly; Kill does nothing
  // without a run.
  run_ = std::make_unique<BundleRun>(bundle_, arguments, temp_folder_, environment);
}

std::optional<int> Browser::WaitForExit(std::chrono::seconds timeout) {
  return run_->WaitFor(timeout);
}

std::string Browser::Output() const {
  std::ostringstream text;
  text << run_->Output();
  // Chromium's log may lie at any depth below the temporary folder, so the tree is searched for
  // its name and each match is appended to the browser's own output.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(
           temp_folder_, fs::directory_options::skip_permission_denied)) {
    if (entry.is_regular_file() && entry.path().filename() == "chromium.log")
      text << std::ifstream(entry.path()).rdbuf();
  }
  return text.str();
}

void Browser::Kill() {
  if (run_)
    run_->Kill();
}


int Browser::SignalRenderers(int signal) {
  int signalled = 0;
  for (pid_t pid : ProcessesWith(temp_folder_, "--type=renderer")) {
    // A renderer that ended after it was listed makes kill fail and is not counted.
    if (kill(pid, signal) == 0)
      ++signalled;
  }
  return signalled;
}

void Browser::Signal(int signal) {
  run_->Signal(signal);
}

bool Browser::WaitUntilAllProcessesEnded() {
  return WaitUntilNoProcessUses(temp_folder_, kStepTimeout);
}

InputDriver::InputDriver(const std::string& folder) : folder_(folder) {
  // Both pipes exist once the constructor is done, so the driver finds them when the browser
  // starts. The mode lets only the same user open them.
  mkfifo((folder_ + "/commands").c_str(), 0600);
  mkfifo((folder_ + "/answers").c_str(), 0600);
}

InputDriver::~InputDriver() {
  if (commands_ != -1)
    close(commands_);
  if (answers_ != -1)
    close(answers_);
}

std::vector<std::string> InputDriver::environment() const {
  // The library's path is a string literal that the preprocessor puts in, joined to "LD_PRELOAD="
  // at compile time.
  return {"LD_PRELOAD=" VEK_INPUT_DRIVER_LIBRARY, "VEK_INPUT_DRIVER=" + folder_};
}

bool InputDriver::Send(const std::string& command) {
  const auto deadline = std::chrono::steady_clock::now() + kStepTimeout;
  // The driver opens its end once the browser runs.
  while (commands_ == -1) {
    // A non-blocking open for writing fails as long as nobody has the pipe open for reading, hence
    // the retry every 20 ms. O_CLOEXEC keeps the descriptor out of programs the test starts.
    commands_ = open((folder_ + "/commands").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (commands_ != -1)
      break;
    if (std::chrono::steady_clock::now() >= deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Opening for reading without blocking succeeds even when there is no writer yet, so this needs
  // no loop.
  if (answers_ == -1)
    answers_ = open((folder_ + "/answers").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  const std::string line = command + "\n";
  return write(commands_, line.data(), line.size()) == static_cast<ssize_t>(line.size());
}

std::string InputDriver::Command(const std::string& command, std::chrono::seconds timeout) {
  if (!Send(command))
    return "";
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::string answer;
  while (std::chrono::steady_clock::now() < deadline) {
    char c = 0;
    // Reading single bytes leaves whatever follows the newline in the pipe for the next call. A
    // result of 0 (no writer) or -1 (nothing there yet) both lead to a short sleep and another
    // try.
    const ssize_t got = read(answers_, &c, 1);
    if (got == 1 && c == '\n')
      return answer;
    if (got == 1)
      answer += c;
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // An answer cut off by the timeout is dropped, not returned in part.
  return "";
}

bool InputDriver::WaitForWindow() {
  const auto deadline = std::chrono::steady_clock::now() + kStepTimeout;
  while (std::chrono::steady_clock::now() < deadline) {
    const std::string answer = Command("window");
    if (!answer.empty() && answer != "none")
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

bool InputDriver::WaitForPixel(int x, int y, const std::function<bool(uint32_t argb)>& accept) {
  const auto deadline = std::chrono::steady_clock::now() + kStepTimeout;
  const std::string command = "pixel " + std::to_string(x) + " " + std::to_string(y);
  while (std::chrono::steady_clock::now() < deadline) {
    const std::string answer = Command(command);
    // An answer is eight hex digits: the red of KeyPage, opaque, is "ffc81e28" (200, 30, 40).
    // Other lengths are passed over, so stoul is not given an empty text, on which it would throw.
    if (answer.size() == 8 && accept(static_cast<uint32_t>(std::stoul(answer, nullptr, 16))))
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// The list of keys is never cleared, so each report repeats the earlier ones: a, Shift, x gives "a
// shift x". An upper-case X is listed as "x" but does not trigger a report.
std::string KeyPage() {
  return R"html(<!DOCTYPE html><html><body style="margin:0;background:rgb(200,30,40)">
<input id="field" autofocus><script>
function report(name, value) {
  fetch('/report?name=' + encodeURIComponent(name) + '&value=' + encodeURIComponent(value));
}
var keys = [];
addEventListener('keydown', function (event) {
  keys.push(event.key.toLowerCase());
  if (event.key === 'x') report('keys', keys.join(' '));
});
addEventListener('pageshow', function () {
  document.getElementById('field').focus();
  report('shown', location.pathname);
});
</script></body></html>)html";
}

// `engine` comes without a slash at its end, as Url("") returns it; one is added in both places.
std::string Configuration(const std::string& engine) {
  return "{\"toolkitUrl\": \"" + engine + "/\", \"config\": {\"baseUrl\": \"" + engine +
         "/\"}}";
}

// The receiver reports an event first and then runs the handler the page stored for it. settings()
// stores its handler before it emits, so the answer cannot come too early. `script` stands last
// and can use all the helpers.
std::string EnginePage(const std::string& script) {
  return R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head><body><script>
function report(name, value) {
  fetch('/report?name=' + encodeURIComponent(name) + '&value=' +
        encodeURIComponent(value === undefined ? '' : value));
}
addEventListener('pageshow', function () { report('shown', location.pathname); });
var answers = {};
window.VEK = {eventBridge: {receiver: {emit: function (name, data) {
  report('receiver:' + name, typeof data === 'string' ? data : JSON.stringify(data));
  if (answers[name]) answers[name](data);
}}}};
function follow(path) {
  var link = document.createElement('a');
  link.href = path;
  document.body.appendChild(link);
  link.click();
}
function settings(values, then) {
  answers.UpdateConfigDone = then;
  VEK_native.emit({event: 'UpdateConfig', settings: values});
}
)" + script + "\n</script></body></html>";
}

// `done` is asked before the clock is looked at, so it runs at least once and once more after the
// last sleep.
bool Eventually(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + kStepTimeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

}  // namespace e2e
