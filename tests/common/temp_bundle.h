#ifndef TESTS_COMMON_TEMP_BUNDLE_H_
#define TESTS_COMMON_TEMP_BUNDLE_H_

#include <sys/types.h>

#include <string>
#include <vector>

// A temporary folder holding "VEK TESSARY.app" with a copy of an executable as
// its Contents/MacOS program and the built framework linked into its
// Frameworks folder; removed with the object.
class TempBundle {
 public:
  explicit TempBundle(const std::string& executable);
  ~TempBundle();
  TempBundle(const TempBundle&) = delete;
  TempBundle& operator=(const TempBundle&) = delete;

  // The folder that holds the bundle.
  const std::string& folder() const { return folder_; }
  std::string bundle_path() const;
  std::string resources_path() const;

  // Runs the bundle's program with |arguments|; returns its exit status and
  // fills |standard_error| with what it wrote there.
  int Run(const std::vector<std::string>& arguments,
          std::string* standard_error) const;

  // Starts the bundle's program with |arguments| and its standard error
  // going to the file |standard_error_path|; returns its process id.
  pid_t Start(const std::vector<std::string>& arguments,
              const std::string& standard_error_path) const;

 private:
  std::string folder_;
};

#endif  // TESTS_COMMON_TEMP_BUNDLE_H_
