#ifndef SHARED_VEK_UPDATE_H_
#define SHARED_VEK_UPDATE_H_

#include <string>

// The self-update: fetches the package at an address, installs it and starts the new
// browser. One process-wide instance, made for the platform.
class VekUpdate {
 public:
  // The instance, made on first use. Main thread.
  static VekUpdate* Get();

  VekUpdate(const VekUpdate&) = delete;
  VekUpdate& operator=(const VekUpdate&) = delete;
  virtual ~VekUpdate();

  // Starts the update from the package at `address`: 1, and nothing happens, when the
  // address has no file name after its last "/" or "\"; otherwise the platform's answer (3:
  // the update has started, or one is already under way). Main thread.
  virtual int Run(const std::string& address);

 protected:
  VekUpdate();

  // The platform's work for address().
  virtual int runInternal() = 0;

  const std::string& address() const { return address_; }

 private:
  // Defined by the platform's unit.
  static VekUpdate* GetPlatformInstance();

  static VekUpdate* instance_;
  std::string address_;
};

#endif  // SHARED_VEK_UPDATE_H_
