#ifndef PLATFORM_RUN_LOOP_H_
#define PLATFORM_RUN_LOOP_H_

namespace platform {

// The main thread's loop: posted closures, timers and window events.
class RunLoop {
 public:
  // Main thread: runs the loop until Quit(). Runs nest; Quit() ends the innermost one.
  static void Run();

  // Any thread: makes the running Run() return. Called while no Run() is running, it makes
  // the next Run() return as soon as it has handled what is pending.
  static void Quit();

  // Main thread: handles what is pending, waiting at most `max_seconds` for one source when
  // nothing is.
  static void RunOnce(double max_seconds);
};

}  // namespace platform

#endif  // PLATFORM_RUN_LOOP_H_
