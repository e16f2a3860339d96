#ifndef COMMON_MAIN_MESSAGE_LOOP_STD_H_
#define COMMON_MAIN_MESSAGE_LOOP_STD_H_

#include "common/main_message_loop.h"

namespace client {

// The main loop that CEF runs itself.
class MainMessageLoopStd : public MainMessageLoop {
 public:
  MainMessageLoopStd() = default;

  // MainMessageLoop methods:
  int Run() override;
  void Quit() override;
  void PostTask(CefRefPtr<CefTask> task) override;
  bool RunsTasksOnCurrentThread() const override;
};

}  // namespace client

#endif  // COMMON_MAIN_MESSAGE_LOOP_STD_H_
