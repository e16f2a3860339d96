#ifndef SHARED_VEK_SOUND_MANAGER_H_
#define SHARED_VEK_SOUND_MANAGER_H_

#include <string>
#include <vector>

// The system's output volume, through the mixer program found on PATH
// ("amixer", else "pactl"). Without one every call logs that and fails. Each
// call waits for the mixer to finish.
class VekSoundManager {
 public:
  VekSoundManager() = default;
  virtual ~VekSoundManager() = default;
  VekSoundManager(const VekSoundManager&) = delete;
  VekSoundManager& operator=(const VekSoundManager&) = delete;

  // |volume| from 0 to 1 (clamped); false for NaN or when the mixer fails.
  virtual bool SetVolume(float volume);
  virtual bool MuteVolume();
  // Unmutes; the level from before the mute comes back with it.
  virtual bool RestorePreviousVolume();

 private:
  // Runs the mixer with the arguments of the mixer that is found.
  bool RunMixer(const std::vector<std::string>& amixer_arguments,
                const std::vector<std::string>& pactl_arguments);
};

#endif  // SHARED_VEK_SOUND_MANAGER_H_
