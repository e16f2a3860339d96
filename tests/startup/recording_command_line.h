#ifndef TESTS_STARTUP_RECORDING_COMMAND_LINE_H_
#define TESTS_STARTUP_RECORDING_COMMAND_LINE_H_

#include <set>
#include <string>
#include <vector>

#include "include/cef_command_line.h"

// A command line that starts with a set of switches and records, in order, every switch
// appended to it ("name" or "name=value"); the engine's own command line keeps no order.
class RecordingCommandLine : public CefCommandLine {
 public:
  explicit RecordingCommandLine(std::set<std::string> switches) : switches_(std::move(switches)) {}

  const std::vector<std::string>& appended() const { return appended_; }

  // CefCommandLine methods:
  CefRefPtr<CefCommandLine> Copy() override { return new RecordingCommandLine(switches_); }
  void InitFromArgv(int argc, const char* const* argv) override {}
  CefString GetProgram() override { return CefString(); }
  bool HasSwitch(const CefString& name) override { return switches_.count(name) > 0; }
  CefString GetSwitchValue(const CefString& name) override { return CefString(); }
  void GetSwitches(SwitchMap& switches) override {}
  void AppendSwitch(const CefString& name) override { Append(name, ""); }
  void AppendSwitchWithValue(const CefString& name, const CefString& value) override {
    Append(name, "=" + value.ToString());
  }
  void GetArguments(ArgumentList& arguments) override {}
  void AppendArgument(const CefString& argument) override {}

 private:
  void Append(const std::string& name, const std::string& value) {
    switches_.insert(name);
    appended_.push_back(name + value);
  }

  std::set<std::string> switches_;
  std::vector<std::string> appended_;

  IMPLEMENT_REFCOUNTING(RecordingCommandLine);
};

#endif  // TESTS_STARTUP_RECORDING_COMMAND_LINE_H_
