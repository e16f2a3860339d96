#ifndef SHARED_VEK_COMMAND_LINE_H_
#define SHARED_VEK_COMMAND_LINE_H_

#include <string>
#include <utility>
#include <vector>

// The browser's own Chromium switches, built from the configuration store.
class VekCommandLine {
 public:
  // A switch name and its value; an empty value stands for a switch without one.
  using Argument = std::pair<std::string, std::string>;
  using ArgumentList = std::vector<Argument>;

  VekCommandLine() = delete;

  // The switches in the order they are to be appended.
  static ArgumentList GetArguments();

 private:
  // Media, autoplay, GPU and proxy switches.
  static void AppendCommonArguments(ArgumentList& arguments);
  // Nothing on this platform.
  static void AppendPlatformArguments(ArgumentList& arguments);
  static void AppendProxyArguments(ArgumentList& arguments);
};

#endif  // SHARED_VEK_COMMAND_LINE_H_
