/*
 * Runs the built configuration program as a child process, with its input in environment
 * variables, and checks the exit status and the file left on disk. RunSilent waits for the end and
 * returns the status, while StartSilent hands back the running task so that a test can kill it
 * midway. The fixture holds a temporary folder, new for each test and removed with it. Merged
 * values are compared as parsed JSON; comments and files that must stay untouched are checked as
 * raw text.
 */
#include <fcntl.h>
#include <linux/fs.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>

#include "platform/task.h"
#include "tools/tools_test_support.h"

// Silent mode as the installer runs it: the built program with its environment, on real files.
namespace {

using tools_test::ReadFile;
using tools_test::TempFolder;
using Environment = std::map<std::string, std::string>;

// The caller's values are copied first and the silent switch is written last, so the switch
// replaces an entry of the same name.
std::unique_ptr<platform::Task> StartSilent(const Environment& values) {
  Environment environment = values;
  environment["vekSilentInstall"] = "";
  auto task = std::make_unique<platform::Task>();
  task->SetExecutablePath(MOX_CONFIGURE_PATH);
  task->SetEnvironment(environment);
  EXPECT_TRUE(task->Launch());
  return task;
}

int RunSilent(const Environment& values) {
  std::unique_ptr<platform::Task> task = StartSilent(values);
  task->WaitUntilExit();
  return task->TerminationStatus();
}

// Json::Reader accepts comments by default, which kExistingFile needs. A text that does not parse
// is recorded as a failure with the text itself, and the test goes on with whatever was read.
Json::Value Parse(const std::string& text) {
  Json::Value value;
  EXPECT_TRUE(Json::Reader().parse(text, value)) << text;
  return value;
}

// The school's file: comments, members of every kind, ten organisation units.
constexpr char kExistingFile[] = R"({
  // the school's own note
  "toolkitUrl": "https://engine.example/start",
  "ouIds": ["1", "2", "3", "4", "5", "6", "7", "8", "9", "10"],
  "config": {
    "baseUrl": "https://engine.example/",
    "retries": 3,
    "kiosk": true,
    /* kept as well */
    "httpsProxy": "old.proxy:8080"
  },
  "secretMember": {"nested": [1, 2, {"deep": null}]}
}
)";

class SilentInstallTest : public testing::Test {
 protected:
  std::string File(const std::string& name) const { return folder_ / name; }

  TempFolder folder_;
};

TEST_F(SilentInstallTest, WithoutValuesNothingIsReadOrWritten) {
  const std::string existing = File("VekConfiguration.json");
  tools_test::WriteFile(existing, "not even JSON");
  // One path holds text that would fail to parse, the other lies in a folder that does not exist.
  // Exit status 0 for both shows that the first was not parsed, and the checks after the loop show
  // that neither was written.
  for (const std::string& name : {existing, File("missing/VekConfiguration.json")}) {
    EXPECT_EQ(RunSilent({{"VEK_CONFIG_FILE_NAME", name}}), 0);
    EXPECT_EQ(RunSilent({{"VEK_CONFIG_FILE_NAME", name},
                         {"VEK_TOOLKIT_URL", ""},
                         {"VEK_OUIDS", ""},
                         {"VEK_PROXY_URL", ""}}),
              0);
  }
  EXPECT_EQ(ReadFile(existing), "not even JSON");
  EXPECT_FALSE(tools_test::Exists(File("missing")));
}

TEST_F(SilentInstallTest, MergesOnlyTheGivenValuesAndKeepsEverythingElse) {
  struct Case {
    std::string name;
    Environment values;
    Json::Value expected_changes;  // members of the top level and of "config" to expect
  };
  Json::Value proxy;
  proxy["config"]["httpsProxy"] = "proxy.school:3128";
  Json::Value one;
  one["ouIds"].append("17");
  Json::Value trailing_comma;
  // "17,18," is cut at each comma into three pieces, and the empty one after the last comma is
  // expected in the array too, not dropped.
  for (const char* id : {"17", "18", ""})
    trailing_comma["ouIds"].append(id);
  Json::Value all = proxy;
  all["toolkitUrl"] = "https://engine.example/other";
  all["ouIds"] = trailing_comma["ouIds"];
  const Case cases[] = {
      {"only the proxy", {{"VEK_PROXY_URL", "proxy.school:3128"}}, proxy},
      {"one id", {{"VEK_OUIDS", "17"}}, one},
      {"a trailing comma", {{"VEK_OUIDS", "17,18,"}}, trailing_comma},
      {"all three",
       {{"VEK_PROXY_URL", "proxy.school:3128"},
        {"VEK_OUIDS", "17,18,"},
        {"VEK_TOOLKIT_URL", "https://engine.example/other"}},
       all},
  };
  for (const Case& c : cases) {
    const std::string file = File(c.name + ".json");
    // Mode 0640 differs from the 0644 that WriteFile gives by default, so a program that replaced
    // the file without carrying its permissions over would be noticed below.
    tools_test::WriteFile(file, kExistingFile, 0640);
    Environment environment = c.values;
    environment["VEK_CONFIG_FILE_NAME"] = file;
    EXPECT_EQ(RunSilent(environment), 0) << c.name;

    Json::Value expected = Parse(kExistingFile);
    // The expected result is the old file with the changes laid over it. `ouIds` is replaced
    // whole, so ten ids become one for "17", but from `config` just `httpsProxy` is copied:
    // assigning the whole member would drop `baseUrl`, `retries` and `kiosk` from the expectation.
    for (const std::string& member : c.expected_changes.getMemberNames()) {
      if (member == "config")
        expected["config"]["httpsProxy"] = c.expected_changes["config"]["httpsProxy"];
      else
        expected[member] = c.expected_changes[member];
    }
    const std::string written = ReadFile(file);
    // Comparing Json::Value objects ignores comments, so the two comments are looked for in the
    // raw text afterwards.
    EXPECT_EQ(Parse(written), expected) << c.name;
    EXPECT_THAT(written, testing::HasSubstr("// the school's own note")) << c.name;
    EXPECT_THAT(written, testing::HasSubstr("/* kept as well */")) << c.name;
    struct stat info;
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    // The mask drops the file type bits of st_mode and keeps the permission bits with set-user-id,
    // set-group-id and sticky.
    EXPECT_EQ(info.st_mode & 07777, 0640u) << c.name;
  }
}

TEST_F(SilentInstallTest, AMissingFileIsMadeWithItsFoldersAndOnlyTheMergedKeys) {
  const std::string file = File("a/b/c/VekConfiguration.json");
  EXPECT_EQ(RunSilent({{"VEK_CONFIG_FILE_NAME", file}, {"VEK_OUIDS", "17"}}), 0);
  Json::Value expected;
  expected["ouIds"].append("17");
  // Equality with an object that has the single member `ouIds` also rules out empty `toolkitUrl`
  // or `config` members added along the way.
  EXPECT_EQ(Parse(ReadFile(file)), expected);
}

TEST_F(SilentInstallTest, AFileThatCannotTakeTheValuesIsLeftAsItWasWithAFailure) {
  const std::string cases[] = {
      "{\"config\": {\"baseUrl\": ",       // cut short
      "",                                  // empty
      "[\"an\", \"array\"]",               // not an object
      "{\"config\": \"a string\"}",        // no place for httpsProxy
      "{\"ouIds\": \"1,2\"}",              // no array to replace
  };
  // Both values are given in each run, so a text that could take one of them must still fail as a
  // whole. The last one has room for the proxy, yet its `ouIds` is a string, and the file must not
  // be left half merged.
  for (const std::string& text : cases) {
    const std::string file = File("VekConfiguration.json");
    tools_test::WriteFile(file, text);
    EXPECT_NE(RunSilent({{"VEK_CONFIG_FILE_NAME", file},
                         {"VEK_PROXY_URL", "proxy.school:3128"},
                         {"VEK_OUIDS", "17"}}),
              0)
        << text;
    EXPECT_EQ(ReadFile(file), text);
  }
  // There is a value to write but no file to write it to, so this must fail, unlike the runs
  // without values.
  EXPECT_NE(RunSilent({{"VEK_PROXY_URL", "proxy.school:3128"}}), 0) << "no file named";
}

// Root may write anywhere but into an immutable folder.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(const std::string& path) : path_(path) { SetImmutable(true); }
  ~ReadOnlyFolder() { SetImmutable(false); }

 private:
  // Taking away the write permission is enough for an ordinary user, who returns early; root
  // passes over permission bits and needs the immutable flag as well. ASSERT_EQ returns from the
  // function around it, which must be void, so it could not stand directly in the constructor or
  // destructor.
  void SetImmutable(bool immutable) {
    chmod(path_.c_str(), immutable ? 0555 : 0755);
    if (geteuid() != 0)
      return;
    const int fd = open(path_.c_str(), O_RDONLY | O_DIRECTORY);
    // FS_IOC_SETFLAGS replaces the whole set of flags, so the present ones are read first and just
    // the immutable bit is changed.
    int flags = 0;
    ASSERT_EQ(ioctl(fd, FS_IOC_GETFLAGS, &flags), 0);
    flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ASSERT_EQ(ioctl(fd, FS_IOC_SETFLAGS, &flags), 0);
    close(fd);
  }

  const std::string path_;
};

TEST_F(SilentInstallTest, AReadOnlyFolderGivesAFailureAndTheFileUnchanged) {
  const std::string folder = File("locked");
  const std::string file = folder + "/VekConfiguration.json";
  tools_test::WriteFile(file, kExistingFile);
  {
    // The lock lasts for the inner block, so the folder is writable again before the fixture's
    // TempFolder removes it.
    ReadOnlyFolder locked(folder);
    EXPECT_NE(RunSilent({{"VEK_CONFIG_FILE_NAME", file}, {"VEK_PROXY_URL", "proxy.school:3128"}}),
              0);
  }
  EXPECT_EQ(ReadFile(file), kExistingFile);
  // The folder must hold the one file and nothing else, so a temporary file left behind by the
  // failed write is caught as well.
  EXPECT_EQ(std::vector<std::string>{"VekConfiguration.json"},
            [&] {
              std::vector<std::string> names;
              for (const auto& entry : std::filesystem::directory_iterator(folder))
                names.push_back(entry.path().filename().string());
              return names;
            }());
}

TEST_F(SilentInstallTest, KilledWhileWritingItLeavesTheOldOrTheNewFileWhole) {
  // A large file, so that the kill lands while it is being written.
  Json::Value large = Parse(kExistingFile);
  // 32 << 20 is 33,554,432 characters, and the same length is checked again after the kill.
  large["config"]["filler"] = std::string(32 << 20, 'x');
  const std::string old_text = large.toStyledString();
  const std::string file = File("VekConfiguration.json");
  // Kill at the first new file, at the first write, and after a whole run.
  for (const uint32_t kill_at : {uint32_t{IN_CREATE}, uint32_t{IN_MODIFY}, uint32_t{0}}) {
    // The old file is written before the watch begins, so the test's own write raises no event;
    // the watch begins before the program starts, so its first event is not missed.
    tools_test::WriteFile(file, old_text);
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(inotify_add_watch(watch, folder_.path().c_str(), IN_CREATE | IN_MODIFY), 0);
    std::unique_ptr<platform::Task> task = StartSilent(
        {{"VEK_CONFIG_FILE_NAME", file}, {"VEK_PROXY_URL", "proxy.school:3128"}});
    if (kill_at) {
      // The buffer is read through inotify_event pointers and needs that type's alignment.
      alignas(inotify_event) char events[4096];
      bool seen = false;
      pollfd readable = {watch, POLLIN, 0};
      // Each wait lasts at most 60 seconds. On a timeout or an error poll does not return 1, the
      // loop ends with `seen` still false, and the assertion below reports it.
      while (!seen && poll(&readable, 1, 60000) == 1) {
        const ssize_t size = read(watch, events, sizeof events);
        for (ssize_t at = 0; at < size;) {
          const auto* event = reinterpret_cast<const inotify_event*>(events + at);
          seen = seen || (event->mask & kill_at);
          // Records differ in length: the fixed part is followed by `len` bytes of name, so both
          // are added to reach the next record.
          at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
      }
      ASSERT_TRUE(seen) << "the program never wrote";
      // SIGKILL cannot be caught, so the program gets no chance to finish or tidy up.
      kill(task->ProcessIdentifier(), SIGKILL);
    }
    // The file is read after the process has ended, so nothing is still writing to it.
    task->WaitUntilExit();
    close(watch);

    const Json::Value written = Parse(ReadFile(file));
    const std::string proxy = written["config"]["httpsProxy"].asString();
    // After a kill either proxy will do, but the file must parse and hold the full filler, which a
    // half-written one would not. The run that is not killed must show the new proxy.
    EXPECT_THAT(proxy, testing::AnyOf("old.proxy:8080", "proxy.school:3128")) << kill_at;
    EXPECT_EQ(written["config"]["filler"].asString().size(), size_t{32} << 20) << kill_at;
    if (!kill_at) {
      EXPECT_EQ(proxy, "proxy.school:3128");
    }
  }
}

}  // namespace
