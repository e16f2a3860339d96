// The installed page bridge script in headless Chromium, on a page served from
// 127.0.0.1 that stands in for the framework's primitives.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>
#include <json/reader.h>
#include <json/writer.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/server_loop.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
  std::ostringstream text;
  text << std::ifstream(path, std::ios::binary).rdbuf();
  return text.str();
}

// What "chromium --headless --dump-dom" prints for |url|; empty when it does
// not finish within a minute.
std::string DumpDom(const std::string& url) {
  // A fresh profile folder keeps each run apart from any other Chromium and its stored state.
  std::string profile_pattern = fs::temp_directory_path() / "vek_bridge_profile_XXXXXX";
  const std::string profile = mkdtemp(profile_pattern.data());
  std::vector<std::string> arguments = {
      "/usr/bin/chromium", "--headless", "--disable-gpu", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--no-first-run",
      "--user-data-dir=" + profile, "--dump-dom", url};
  // Chromium refuses to start as root with its sandbox on. The switch goes in after the program
  // name, and before argv is built, since the insertion may move the strings argv points to.
  if (geteuid() == 0)
    arguments.insert(arguments.begin() + 1, "--no-sandbox");
  std::vector<char*> argv;
  for (std::string& argument : arguments)
    argv.push_back(argument.data());
  argv.push_back(nullptr);

  int out[2];
  if (pipe(out) != 0)
    return std::string();
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    const int null_fd = open("/dev/null", O_WRONLY);
    dup2(null_fd, STDERR_FILENO);
    close(out[0]);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // The parent gives up its write end, so that only the child's side holds the pipe open for
  // writing.
  close(out[1]);
  // Without O_NONBLOCK, read would wait for output and the deadline below would not be checked.
  fcntl(out[0], F_SETFL, O_NONBLOCK);
  std::string dom;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  int status = 0;
  bool ended = false;
  while (!ended && std::chrono::steady_clock::now() < deadline) {
    char buffer[4096];
    ssize_t n;
    // The pipe is drained on every round, because a child facing a full pipe blocks and would
    // never exit.
    while ((n = read(out[0], buffer, sizeof(buffer))) > 0)
      dom.append(buffer, static_cast<size_t>(n));
    // With WNOHANG waitpid returns 0 while the child runs, and its process id once it has ended.
    ended = waitpid(child, &status, WNOHANG) == child;
    if (!ended)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Output written between the last read and the child's exit is still in the pipe, so it is
  // drained once more.
  char buffer[4096];
  ssize_t n;
  while ((n = read(out[0], buffer, sizeof(buffer))) > 0)
    dom.append(buffer, static_cast<size_t>(n));
  // On a time-out the child is killed and reaped, and the partial page is dropped so that it
  // cannot pass for a result.
  if (!ended) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    dom.clear();
  }
  close(out[0]);
  fs::remove_all(profile);
  return dom;
}

Json::Value Parse(const std::string& text) {
  Json::Value value;
  Json::Reader().parse(text, value);
  return value;
}

// The page and the script come from a local server, Chromium loads them, and the page leaves its
// record as JSON in a "result" element. The test cuts that text out of the dumped DOM and compares
// it with the expected record.
TEST(BridgeScriptTest, PageObjectSendsTheBridgeMessagesAndHandsRepliesToThePage) {
  httplib::Server server;
  server.Get("/", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(ReadFile(VEK_BRIDGE_TEST_PAGE), "text/html");
  });
  server.Get("/bridge.js", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(ReadFile(VEK_BRIDGE_SCRIPT), "text/javascript");
  });
  // Binding comes first because the port number is needed for the address, and because the socket
  // then exists before the browser connects.
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });

  const std::string dom = DumpDom("http://127.0.0.1:" + std::to_string(port) + "/");
  // The server stops before the first ASSERT, which would leave the function early; destroying a
  // thread that is still joinable ends the program.
  test_support::StopServerLoop(server, serving, port);

  const std::string open = "<pre id=\"result\">";
  const size_t start = dom.find(open);
  ASSERT_NE(start, std::string::npos) << dom;
  const size_t end = dom.find("</pre>", start);
  const Json::Value result = Parse(dom.substr(start + open.size(), end - start - open.size()));

  // Both sides are parsed, so spacing and key order do not matter, but array order and value types
  // do: quit with 3 and quit with "3" are separate entries.
  const Json::Value expected = Parse(R"({
    "sent": [
      ["event", ["DoSendLogs"]],
      ["event", ["readiness_fail", "client-out-of-date"]],
      ["event", ["UpdateConfig", "{\"config\":{\"baseUrl\":\"https://b/\"}}"]],
      ["event", ["SecurityDetails", "first member"]],
      ["event", ["count", "3"]],
      ["event", []],
      ["quit", []],
      ["quit", [3]],
      ["quit", ["3"]],
      ["GetVekConfiguration", []],
      ["securityUpdate", ["{\"AllowAltTab\": \"true\"}"]],
      ["sendPlatformInfo", []],
      ["testSendProcessMessage", [{"size": 16, "id": 7}]],
      ["testSendSMRProcessMessage", [{"size": 100, "id": 9}]],
      ["ClientRenderer.FocusedNodeChanged", [true]],
      ["ClientRenderer.FocusedNodeChanged", [false]],
      ["ClientRenderer.FocusedNodeChanged", [true]],
      ["ClientRenderer.FocusedNodeChanged", [false]]
    ],
    "received": [
      ["SetVekConfiguration", ["{\"toolkitUrl\": \"t\"}"]],
      ["AddLogAppender", ["error", "a line"]],
      ["testSendProcessMessage", [{"__cef_binary": "AAAA"}]]
    ],
    "replaceable": false
  })");
  EXPECT_EQ(result, expected) << Json::StyledWriter().write(result);
}

}  // namespace
