/*
 * Runs the sound manager against shell scripts that stand in for amixer and pactl, so no real
 * volume changes. The fixture points PATH at its own folder, a test installs scripts there, and
 * each script appends its name and arguments to a log. The test calls the manager and then
 * compares its return value and the log with what is expected.
 */
#include "shared/vek_sound_manager.h"

#include <stdlib.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "config/config_test_util.h"

namespace {

namespace fs = std::filesystem;
using config_test::LogOf;
using testing::HasSubstr;

// A folder on PATH (and nothing else) holding stand-ins for the mixers that
// write their arguments, one a line, to a log.
class SoundManagerTest : public testing::Test {
 protected:
  // The members, bin_ and log_ among them, are set before this body runs. sound_ is therefore
  // built while the old PATH still holds, and the tests rely on the manager looking for a mixer
  // when it is called.
  SoundManagerTest() : old_path_(getenv("PATH") ? getenv("PATH") : "") {
    fs::create_directories(bin_);
    setenv("PATH", bin_.c_str(), 1);
    setenv("VEK_MIXER_LOG", log_.c_str(), 1);
  }
  ~SoundManagerTest() override {
    setenv("PATH", old_path_.c_str(), 1);
    unsetenv("VEK_MIXER_LOG");
    fs::remove_all(bin_);
    fs::remove(log_);
  }

  void InstallMixer(const std::string& name, int status = 0) {
    const fs::path program = bin_ / name;
    // The script names its shell by absolute path and uses only what the shell has built in, so it
    // runs although PATH holds no other programs. The temporary stream closes the file at the end
    // of this statement, before anything runs it.
    std::ofstream(program) << "#!/bin/sh\necho \"" << name
                           << "\" \"$@\" >> \"$VEK_MIXER_LOG\"\nexit " << status << "\n";
    fs::permissions(program, fs::perms::owner_all);
  }

  // Reading also removes the log, so each check sees just the calls made since the one before.
  // With no log the result is an empty string.
  std::string Calls() {
    std::ostringstream text;
    text << std::ifstream(log_).rdbuf();
    fs::remove(log_);
    return text.str();
  }

  const std::string old_path_;
  const fs::path bin_ = fs::path(testing::TempDir()) / "vek_mixers";
  const fs::path log_ = fs::path(testing::TempDir()) / "vek_mixer_calls";
  VekSoundManager sound_;
};

TEST_F(SoundManagerTest, EachCallRunsTheMixerWithFixedArguments) {
  InstallMixer("pactl");
  struct Case {
    std::function<bool(VekSoundManager&)> call;
    const char* pactl;
    const char* amixer;
  } cases[] = {
      {[](VekSoundManager& s) { return s.SetVolume(0.5f); },
       "pactl set-sink-volume @DEFAULT_SINK@ 50%\n", "amixer -q sset Master 50%\n"},
      {[](VekSoundManager& s) { return s.SetVolume(7.0f); },
       "pactl set-sink-volume @DEFAULT_SINK@ 100%\n", "amixer -q sset Master 100%\n"},
      {[](VekSoundManager& s) { return s.SetVolume(-1.0f); },
       "pactl set-sink-volume @DEFAULT_SINK@ 0%\n", "amixer -q sset Master 0%\n"},
      {[](VekSoundManager& s) { return s.MuteVolume(); },
       "pactl set-sink-mute @DEFAULT_SINK@ 1\n", "amixer -q sset Master mute\n"},
      {[](VekSoundManager& s) { return s.RestorePreviousVolume(); },
       "pactl set-sink-mute @DEFAULT_SINK@ 0\n", "amixer -q sset Master unmute\n"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.call(sound_));
    EXPECT_EQ(Calls(), c.pactl);
  }
  // amixer goes first when both are there.
  InstallMixer("amixer");
  for (const Case& c : cases) {
    EXPECT_TRUE(c.call(sound_));
    EXPECT_EQ(Calls(), c.amixer);
  }
  // NaN has no place in the 0 to 100% range, so the call fails before a mixer is run and the log
  // stays empty.
  EXPECT_FALSE(sound_.SetVolume(std::nanf("")));
  EXPECT_EQ(Calls(), "");
}

TEST_F(SoundManagerTest, MissingOrFailingMixerIsLoggedAndReportedFalse) {
  // Starts as true so that the false checked below must come from the call.
  bool done = true;
  EXPECT_THAT(LogOf([&] { done = sound_.MuteVolume(); }),
              HasSubstr("No sound mixer (amixer or pactl) on PATH"));
  EXPECT_FALSE(done);

  InstallMixer("amixer", 1);
  EXPECT_THAT(LogOf([&] { done = sound_.MuteVolume(); }), HasSubstr("failed with status 1"));
  EXPECT_FALSE(done);
}

}  // namespace
