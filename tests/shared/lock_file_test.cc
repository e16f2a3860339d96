/*
 * Checks that a lock on kx.lock in a given folder admits one process at a time and is free again
 * once its holder unlocks, exits or is killed. The test process plays one instance and a forked
 * child the other, with two pipes keeping them in step: the child reports its lock result, then
 * waits to be released. Each test works in its own temporary folder.
 */
#include "shared/lock_file.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace client {
namespace {

namespace fs = std::filesystem;

// Record locks never conflict inside one process, so the other instance is a
// child process: it takes the lock on |folder| and holds it until released.
class OtherInstance {
 public:
  explicit OtherInstance(const std::string& folder) {
    int ready[2];
    int release[2];
    EXPECT_EQ(pipe(ready), 0);
    EXPECT_EQ(pipe(release), 0);
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      // Were the child to keep this write end, it would never see end of file on its own release
      // pipe if the parent went away.
      close(release[1]);
      LockFile lock(folder);
      const char locked = lock.Lock() ? 1 : 0;
      (void)!write(ready[1], &locked, 1);
      char ignored;
      (void)!read(release[0], &ignored, 1);
      // _exit skips destructors and the test framework's exit work, both of which the child
      // inherited from the parent by fork.
      _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    // Blocks until the child has tried the lock, so locked() is settled when the constructor
    // returns.
    EXPECT_EQ(read(ready[0], &locked_, 1), 1);
    close(ready[0]);
    release_fd_ = release[1];
  }
  ~OtherInstance() { End(false); }

  bool locked() const { return locked_; }

  // Ends the instance, normally or by a crash.
  void End(bool crash) {
    // Makes a second call harmless: the destructor does nothing after an explicit End(), or when
    // fork failed.
    if (pid_ <= 0)
      return;
    if (crash)
      kill(pid_, SIGKILL);
    else
      (void)!write(release_fd_, "x", 1);
    close(release_fd_);
    // Once the child is reaped its locks are gone, so a following Lock() cannot race with its
    // exit.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int release_fd_ = -1;
  char locked_ = 0;
};

class LockFileTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = fs::temp_directory_path() / "vek_lock_XXXXXX";
    folder_ = mkdtemp(pattern.data());
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::perms Permissions() const {
    return fs::status(folder_ + "/kx.lock").permissions();
  }

  std::string folder_;
};

TEST_F(LockFileTest, FirstStartCreatesTheFileWithFullPermissionsAndLocksIt) {
  LockFile lock(folder_);
  EXPECT_EQ(lock.Filename(), folder_ + "/kx.lock");
  EXPECT_TRUE(lock.Lock());
  EXPECT_EQ(Permissions(), fs::perms::all);
  // The temporary child ends with this statement.
  EXPECT_FALSE(OtherInstance(folder_).locked());
}

TEST_F(LockFileTest, AnUnlockedFileIsFreeForTheNextInstance) {
  LockFile lock(folder_);
  ASSERT_TRUE(lock.Lock());
  lock.Unlock();
  EXPECT_TRUE(OtherInstance(folder_).locked());
  lock.Unlock();
}

TEST_F(LockFileTest, ExistingFileGetsFullPermissionsAgain) {
  std::ofstream(folder_ + "/kx.lock").close();
  fs::permissions(folder_ + "/kx.lock", fs::perms::owner_read);
  EXPECT_TRUE(LockFile(folder_).Lock());
  EXPECT_EQ(Permissions(), fs::perms::all);
}

TEST_F(LockFileTest, SecondInstanceIsRefusedWhileTheFirstRuns) {
  OtherInstance first(folder_);
  ASSERT_TRUE(first.locked());
  EXPECT_FALSE(LockFile(folder_).Lock());
}

TEST_F(LockFileTest, LockIsFreeAgainAfterTheFirstInstanceEndsByAnyRoad) {
  for (const bool crash : {false, true}) {
    OtherInstance first(folder_);
    ASSERT_TRUE(first.locked());
    first.End(crash);
    LockFile lock(folder_);
    EXPECT_TRUE(lock.Lock()) << "crash " << crash;
    // This process now holds the lock, so a new child must be refused.
    EXPECT_FALSE(OtherInstance(folder_).locked()) << "crash " << crash;
  }
}

// Lock() answers true when the file is unusable, so here true does not mean exclusive: both
// instances are let in.
TEST_F(LockFileTest, AFileThatCannotBeUsedLetsEveryInstanceRunWithoutTheLock) {
  struct Case {
    const char* name;
    std::string folder;
  } cases[] = {
      // The file cannot be created.
      {"missing folder", folder_ + "/missing"},
      // The file exists but cannot be opened for writing.
      {"lock path is a folder", folder_},
  };
  fs::create_directory(folder_ + "/kx.lock");
  for (const Case& c : cases) {
    LockFile lock(c.folder);
    EXPECT_TRUE(lock.Lock()) << c.name;
    EXPECT_TRUE(OtherInstance(c.folder).locked()) << c.name;
  }
  EXPECT_FALSE(fs::exists(folder_ + "/missing"));
}

}  // namespace
}  // namespace client
