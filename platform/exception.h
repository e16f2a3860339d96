#ifndef PLATFORM_EXCEPTION_H_
#define PLATFORM_EXCEPTION_H_

#include <stdexcept>
#include <string>

namespace platform {

// The name of the exception raised for an argument that the platform refuses.
inline constexpr char kInvalidArgumentException[] = "NSInvalidArgumentException";

// What the platform throws where AppKit raises an NSException: a name and a reason.
class Exception : public std::runtime_error {
 public:
  Exception(const std::string& name, const std::string& reason)
      : std::runtime_error(name + ": " + reason), name_(name), reason_(reason) {}

  const std::string& Name() const { return name_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::string name_;
  std::string reason_;
};

}  // namespace platform

#endif  // PLATFORM_EXCEPTION_H_
