#include "mac/VekTessary/Source/vek_update_mac.h"

// static
VekUpdate* VekUpdate::Get() {
  static VekUpdate* instance = new VekUpdate();
  return instance;
}

int VekUpdate::Run(const std::string& address) {
  return 1;
}
