/*
 * Makes the platform's updater on first use and hands it addresses that end in a file name.
 */
#include "shared/vek_update.h"

VekUpdate* VekUpdate::instance_ = nullptr;

// static
VekUpdate* VekUpdate::Get() {
  if (!instance_)
    instance_ = GetPlatformInstance();
  return instance_;
}

VekUpdate::VekUpdate() = default;

VekUpdate::~VekUpdate() = default;

int VekUpdate::Run(const std::string& address) {
  const size_t separator = address.find_last_of("/\\");
  // "host/dir/" ends at its separator: address_ keeps its old value.
  if (separator == std::string::npos || separator + 1 == address.size())
    return 1;
  address_ = address;
  return runInternal();
}
