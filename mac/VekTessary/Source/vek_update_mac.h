#ifndef MAC_VEKTESSARY_SOURCE_VEK_UPDATE_MAC_H_
#define MAC_VEKTESSARY_SOURCE_VEK_UPDATE_MAC_H_

#include <string>

// The self-update. Until the update is built, Run starts nothing and answers as for an
// address without a file name.
class VekUpdate {
 public:
  // The process-wide instance.
  static VekUpdate* Get();

  // Starts the update from the package at `address`: 1 when the address has no file name, 3
  // when the update has started. Main thread.
  int Run(const std::string& address);
};

#endif  // MAC_VEKTESSARY_SOURCE_VEK_UPDATE_MAC_H_
