/*
 * Sets, mutes and unmutes the system volume by running a command-line mixer. Each public method
 * words its request in the syntax of both programs; RunMixer picks the one that is installed, runs
 * it and reports whether it exited with status 0. PATH is searched anew for each request, so
 * nothing is kept between calls.
 */
#include "shared/vek_sound_manager.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "include/base/cef_logging.h"
#include "platform/task.h"

namespace {

// The first executable |name| in the folders of PATH; empty when none.
std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "";
  size_t start = 0;
  // For "/a:/b" the folders end at 2 and 5; start then becomes 6, past the size of 5, and the loop
  // stops.
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos)
      end = folders.size();
    const std::string folder = folders.substr(start, end - start);
    // An empty or relative entry would depend on the current folder, so it is skipped.
    if (!folder.empty() && folder[0] == '/') {
      const std::string candidate = folder + "/" + name;
      if (access(candidate.c_str(), X_OK) == 0)
        return candidate;
    }
    start = end + 1;
  }
  return std::string();
}

}  // namespace

bool VekSoundManager::SetVolume(float volume) {
  // NaN passes through std::clamp unchanged and has no integer to round to.
  if (std::isnan(volume))
    return false;
  // 0.256 becomes 26 percent, and 7 is clamped to 100 percent.
  const int percent =
      static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 100));
  const std::string level = std::to_string(percent) + "%";
  return RunMixer({"-q", "sset", "Master", level},
                  {"set-sink-volume", "@DEFAULT_SINK@", level});
}

bool VekSoundManager::MuteVolume() {
  return RunMixer({"-q", "sset", "Master", "mute"},
                  {"set-sink-mute", "@DEFAULT_SINK@", "1"});
}

bool VekSoundManager::RestorePreviousVolume() {
  return RunMixer({"-q", "sset", "Master", "unmute"},
                  {"set-sink-mute", "@DEFAULT_SINK@", "0"});
}

bool VekSoundManager::RunMixer(
    const std::vector<std::string>& amixer_arguments,
    const std::vector<std::string>& pactl_arguments) {
  std::string mixer = FindOnPath("amixer");
  const std::vector<std::string>* arguments = &amixer_arguments;
  // pactl stands in only for a missing amixer, not for one that fails.
  if (mixer.empty()) {
    mixer = FindOnPath("pactl");
    arguments = &pactl_arguments;
  }
  if (mixer.empty()) {
    LOG(WARNING) << "No sound mixer (amixer or pactl) on PATH; the volume is "
                    "left as it is";
    return false;
  }
  platform::Task task;
  task.SetExecutablePath(mixer);
  task.SetArguments(*arguments);
  std::string error;
  if (!task.Launch(&error)) {
    LOG(WARNING) << "Cannot start " << mixer << ": " << error;
    return false;
  }
  // The reason and status read below are those of the finished program, so the wait comes first.
  task.WaitUntilExit();
  const bool done = task.GetTerminationReason() ==
                        platform::TerminationReason::kExit &&
                    task.TerminationStatus() == 0;
  if (!done)
    LOG(WARNING) << mixer << " failed with status " << task.TerminationStatus();
  return done;
}
