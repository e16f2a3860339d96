#ifndef SHARED_LOCK_FILE_H_
#define SHARED_LOCK_FILE_H_

#include <string>

namespace client {

// The single-instance lock: an exclusive advisory lock on "kx.lock", held
// until the process ends. Only a lock that another process holds refuses.
class LockFile {
 public:
  // The lock file inside the application bundle.
  LockFile();
  // The lock file inside |folder|.
  explicit LockFile(std::string folder);
  ~LockFile();
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

  std::string Filename() const;

  // Makes sure the file exists with permissions 0777; false on any failure.
  bool FindOrCreateFile();

  // False only when another process holds the lock; true when it was taken or
  // could not be tried (no file, cannot open, locking refused otherwise).
  bool Lock();

  // Gives the lock up (closes the file); nothing when none is held.
  void Unlock();

 private:
  const std::string folder_;
  int fd_ = -1;
};

}  // namespace client

#endif  // SHARED_LOCK_FILE_H_
