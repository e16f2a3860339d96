/*
 * Holds a command line as three separate parts, the program, the switches and the arguments, so
 * the order between switches and arguments is not kept.
 */
#ifndef CEF_LIBCEF_COMMAND_LINE_IMPL_H_
#define CEF_LIBCEF_COMMAND_LINE_IMPL_H_

#include "include/cef_command_line.h"

namespace cef_internal {

// Starts out empty; InitFromArgv replaces the whole content, while the Append methods add to it.
class CommandLineImpl : public CefCommandLine {
 public:
  CommandLineImpl() = default;

  // CefCommandLine methods:
  CefRefPtr<CefCommandLine> Copy() override;
  void InitFromArgv(int argc, const char* const* argv) override;
  CefString GetProgram() override { return program_; }
  bool HasSwitch(const CefString& name) override;
  CefString GetSwitchValue(const CefString& name) override;
  void GetSwitches(SwitchMap& switches) override { switches = switches_; }
  void AppendSwitch(const CefString& name) override { AppendSwitchWithValue(name, CefString()); }
  void AppendSwitchWithValue(const CefString& name, const CefString& value) override;
  void GetArguments(ArgumentList& arguments) override { arguments = arguments_; }
  void AppendArgument(const CefString& argument) override { arguments_.push_back(argument); }

 private:
  CefString program_;
  // Keyed by name without the leading dashes when filled from argv; an appended name is stored as
  // given.
  SwitchMap switches_;
  ArgumentList arguments_;

  IMPLEMENT_REFCOUNTING(CommandLineImpl);
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_COMMAND_LINE_IMPL_H_
