// The real bundle updating itself: the test engine's page reports the client out of date,
// the package comes from a local server, and the install script writes a marker.
#include <fcntl.h>
#include <signal.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/e2e_support.h"
#include "e2e/zip_archive.h"
#include "support/server_loop.h"
#include "support/signing_key.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

constexpr char kScriptPath[] = "updaterFolder/vek_silent_install";
constexpr char kSignaturePath[] = "updaterFolder/vek_silent_install.sig";
constexpr char kDownloadedAlert[] = "Downloading Update|Download completed.|Quit and Install";

// Serves one update package at /update.zip; held after its first quarter until released
// when asked to.
class PackageServer {
 public:
  PackageServer(std::string package, bool hold_after_a_quarter)
      : package_(std::move(package)), held_(hold_after_a_quarter) {
    server_.Get("/update.zip", [this](const httplib::Request&, httplib::Response& response) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        ++requests_;
      }
      response.set_content_provider(
          package_.size(), "application/zip",
          [this](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset == 0 && held_) {
              sink.write(package_.data(), package_.size() / 4);
              std::unique_lock<std::mutex> lock(mutex_);
              changed_.wait(lock, [this] { return !held_; });
              return true;
            }
            sink.write(package_.data() + offset, package_.size() - offset);
            return true;
          });
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~PackageServer() {
    Release();
    test_support::StopServerLoop(server_, thread_, port_);
  }

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/update.zip"; }
  void Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = false;
    changed_.notify_all();
  }
  int Requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

 private:
  const std::string package_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_;
  int requests_ = 0;
};

// The test engine: reports each page it shows and, once /go answers, grants updates from
// `package_url` and reports the client out of date twice.
std::string EnginePage(const std::string& package_url) {
  return R"(<!DOCTYPE html><html><body><script>
function report(name, value) {
  fetch('/report?name=' + encodeURIComponent(name) + '&value=' + encodeURIComponent(value));
}
report('shown', location.pathname + location.hash);
// The error URL may come as a fragment of this page or as a load of its own.
var reported_hash = '';
setInterval(function () {
  if (location.hash.indexOf('#network-error/') !== 0 || location.hash === reported_hash) return;
  reported_hash = location.hash;
  report('hash', location.hash);
}, 50);
function whenGo() {
  fetch('/go').then(function (response) {
    if (response.status !== 200) { setTimeout(whenGo, 50); return; }
    VEK_native.securityUpdate(JSON.stringify({autoUpdate: 'true', updateFile: ')" +
         package_url + R"('}));
    VEK_native.emit({event: 'readiness_fail', reason: 'engine: client-out-of-date (16.0.0)'});
    VEK_native.emit({event: 'readiness_fail', reason: 'client-out-of-date'});
  });
}
if (!location.hash) whenGo();
</script></body></html>)";
}

// The process that holds a write lock on `path`; 0 when none does.
pid_t LockHolder(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd == -1)
    return 0;
  struct flock query = {};
  query.l_type = F_WRLCK;
  query.l_whence = SEEK_SET;
  const bool asked = fcntl(fd, F_GETLK, &query) == 0;
  close(fd);
  return asked && query.l_type != F_UNLCK ? query.l_pid : 0;
}

std::vector<std::string> CommandLineOf(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
  std::vector<std::string> arguments;
  std::string argument;
  while (std::getline(file, argument, '\0'))
    arguments.push_back(argument);
  return arguments;
}

std::string Contents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

class UpdateE2ETest : public testing::Test {
 protected:
  UpdateE2ETest() {
    char pattern[] = "/tmp/vek_update_e2e.XXXXXX";
    marker_folder_ = mkdtemp(pattern);
  }
  ~UpdateE2ETest() override {
    // A new browser that the update started is in the old one's process group, which
    // outlives its leader while the new browser runs; ending the group ends what it started.
    if (browser_) {
      if (const pid_t holder = LockHolder(browser_->bundle().lock_path()))
        kill(-getpgid(holder), SIGKILL);
    }
    fs::remove_all(marker_folder_);
  }

  // The install script: notes where it ran in the marker file.
  std::string Script() const {
    return "#!/bin/sh\npwd >> '" + Marker().string() + "'\n";
  }
  fs::path Marker() const { return marker_folder_ / "marker"; }
  fs::path UpdatesFolder() const { return fs::path(browser_->bundle().folder()) / ".Updates"; }

  // An archive with the install script and its signature by `key`.
  ZipArchive SignedPackage(const SigningKey& key) const {
    ZipArchive archive;
    archive.AddFile(kScriptPath, Script(), 0755);
    archive.AddFile(kSignaturePath, key.Sign(Script()));
    return archive;
  }

  // A browser on the engine's page with the update key installed (unless told otherwise) and
  // the driver in it; the page asks for the update once Go() is called.
  void Start(const std::string& package_url, bool install_key = true) {
    engine_.AddPage("/", EnginePage(package_url));
    browser_ = std::make_unique<Browser>(Configuration(engine_.Url("")));
    if (install_key)
      browser_->AddResource("updateSigningKey.pem", key_.PublicKeyPem());
    driver_ = std::make_unique<InputDriver>(browser_->bundle().folder());
    browser_->Start({}, driver_->environment());
    ASSERT_TRUE(driver_->WaitForWindow()) << browser_->Output();
  }
  void Go() { engine_.AddPage("/go", "go"); }

  // Asks the driver `command` until it answers `expected`; the last answer.
  std::string WaitForAnswer(const std::string& command, const std::string& expected) {
    std::string answer;
    Eventually([&] { return (answer = driver_->Command(command)) == expected; });
    return answer;
  }


  // Presses the alert's `button` once it shows `alert`; a button that ends the browser
  // gives no answer.
  void Answer(const std::string& alert, const std::string& button, bool ends = false) {
    ASSERT_EQ(WaitForAnswer("alert", alert), alert) << browser_->Output();
    if (ends)
      EXPECT_TRUE(driver_->Send("press " + button));
    else
      EXPECT_EQ(driver_->Command("press " + button), "ok");
  }

  fs::path marker_folder_;
  SigningKey key_;
  LocalServer engine_;
  std::unique_ptr<Browser> browser_;
  std::unique_ptr<InputDriver> driver_;
};

TEST_F(UpdateE2ETest, ASignedPackageInstallsOnceAndTheNewBrowserStartsInReadinessMode) {
  PackageServer package(SignedPackage(key_).Bytes(4), /*hold_after_a_quarter=*/true);
  Start(package.Url());
  ASSERT_EQ(engine_.WaitForReport("shown"), "/");
  Go();

  EXPECT_EQ(WaitForAnswer("progress", "25% 0.25"), "25% 0.25") << browser_->Output();
  // Both the progress window and the browser's at the normal level, none full screen.
  EXPECT_EQ(driver_->Command("presentation"), "0|0,0|0,0");
  // The page learns at once that the update process has taken over: while the package is
  // still held, since the browser ends soon after it is whole.
  EXPECT_EQ(engine_.WaitForReport("hash"), "#network-error/upgrade_process_failed")
      << browser_->Output();
  package.Release();
  Answer(kDownloadedAlert, "Quit and Install", /*ends=*/true);
  EXPECT_EQ(browser_->WaitForExit(), 0) << browser_->Output();

  EXPECT_EQ(Contents(Marker()), (UpdatesFolder() / "updaterFolder").string() + "\n");
  EXPECT_EQ(package.Requests(), 1);
  // The old browser's page reported twice; only the first report started an update.
  size_t reports = 0;
  const std::string output = browser_->Output();
  for (size_t at = 0; (at = output.find("Readiness Check Fail, client out of date", at)) !=
                      std::string::npos;
       ++at) {
    ++reports;
  }
  EXPECT_EQ(reports, 2u);

  // The new browser's first page.
  EXPECT_TRUE(Eventually([this] {
    return testing::Matches(testing::Contains("/#readiness-check"))(engine_.Reports("shown"));
  })) << browser_->Output();
  const pid_t holder = LockHolder(browser_->bundle().lock_path());
  ASSERT_NE(holder, 0);
  EXPECT_THAT(CommandLineOf(holder),
              testing::ElementsAre(browser_->bundle().executable_path(), "--vek-readiness"));
}

TEST_F(UpdateE2ETest, APackageThatFailsItsChecksRunsNothingAndEndsAfterTheErrorAlert) {
  const SigningKey foreign;
  const std::string script = Script();
  struct Case {
    const char* name;
    ZipArchive archive;
    bool install_key;
    std::string message;
    std::string line;
  };
  std::vector<Case> cases;
  {
    ZipArchive unsigned_script;
    unsigned_script.AddFile(kScriptPath, script, 0755);
    cases.push_back({"unsigned", unsigned_script, true, "Could not complete the update",
                     "Refusing the update: no signature updaterFolder/vek_silent_install.sig"});
  }
  cases.push_back({"foreign key", SignedPackage(foreign), true, "Could not complete the update",
                   "Refusing the update: The signature does not match"});
  {
    ZipArchive tampered;
    tampered.AddFile(kScriptPath, script + "echo more >> /dev/null\n", 0755);
    tampered.AddFile(kSignaturePath, key_.Sign(script));
    cases.push_back({"tampered", tampered, true, "Could not complete the update",
                     "Refusing the update: The signature does not match"});
  }
  cases.push_back({"no key installed", SignedPackage(key_), false,
                   "Could not complete the update", "Refusing the update: No public key in "});
  {
    ZipArchive climbing = SignedPackage(key_);
    climbing.AddFile("../escape", "outside");
    cases.push_back({"entry outside", climbing, true, "Could not unpack the update",
                     "Refusing the update: the archive entry ../escape lies outside .Updates"});
  }
  {
    ZipArchive linked = SignedPackage(key_);
    linked.AddSymlink("updaterFolder/helper", "/bin/sh");
    cases.push_back({"symlink", linked, true, "Could not unpack the update",
                     "/.Updates/updaterFolder/helper is not a regular file or folder"});
  }
  {
    ZipArchive corrupt = SignedPackage(key_);
    corrupt.AddCorruptFile("updaterFolder/payload", "payload");
    cases.push_back({"unzip fails", corrupt, true, "Could not unpack the update",
                     "Task status = 1 (2)"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PackageServer package(c.archive.Bytes(), /*hold_after_a_quarter=*/false);
    Start(package.Url(), c.install_key);
    Go();
    Answer(kDownloadedAlert, "Quit and Install");
    Answer("Error|" + c.message + "|Quit", "Quit", /*ends=*/true);
    EXPECT_EQ(browser_->WaitForExit(), 0) << browser_->Output();
    EXPECT_FALSE(fs::exists(Marker()));
    EXPECT_FALSE(fs::exists(fs::path(browser_->bundle().folder()) / "escape"));
    EXPECT_THAT(browser_->Output(), HasSubstr(c.line));
  }
}

TEST_F(UpdateE2ETest, AFailedDownloadPutsTheKioskPresentationBack) {
  Start(engine_.Url("/missing.zip"));
  ASSERT_EQ(engine_.WaitForReport("shown"), "/");
  const std::string kiosk = driver_->Command("presentation");
  ASSERT_THAT(kiosk, testing::MatchesRegex("[1-9][0-9]*\\|1,[1-9][0-9]*"));
  Go();
  // Once the package was asked for, the kiosk presentation is left until the download has
  // failed.
  ASSERT_TRUE(Eventually([this] {
    for (const Request& request : engine_.Requests()) {
      if (request.path == "/missing.zip")
        return true;
    }
    return false;
  })) << browser_->Output();
  EXPECT_EQ(WaitForAnswer("presentation", kiosk), kiosk) << browser_->Output();
  EXPECT_EQ(driver_->Command("progress"), "none");
  EXPECT_EQ(browser_->WaitForExit(std::chrono::seconds(0)), std::nullopt);
}

}  // namespace
}  // namespace e2e
