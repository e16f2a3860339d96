#ifndef CEF_INCLUDE_CEF_COMMAND_LINE_H_
#define CEF_INCLUDE_CEF_COMMAND_LINE_H_

#include <map>
#include <vector>

#include "include/cef_base.h"

// A process command line: the program, switches ("--name" or "--name=value"; "-name" too) and
// arguments. A token "--" ends the switches: everything after it is an argument. A switch
// given twice keeps its last value. Not thread-safe while it changes.
class CefCommandLine : public virtual CefBaseRefCounted {
 public:
  using ArgumentList = std::vector<CefString>;
  using SwitchMap = std::map<CefString, CefString>;

  // A new empty command line.
  static CefRefPtr<CefCommandLine> CreateCommandLine();
  // The process's command line: made from CefMainArgs by CefInitialize and changed by
  // CefApp::OnBeforeCommandLineProcessing; empty before CefInitialize. Never null.
  static CefRefPtr<CefCommandLine> GetGlobalCommandLine();

  // A copy that changes independently.
  virtual CefRefPtr<CefCommandLine> Copy() = 0;
  // Replaces the contents: argv[0] is the program, the rest are switches and arguments. Null
  // entries are skipped.
  virtual void InitFromArgv(int argc, const char* const* argv) = 0;

  // argv[0] as given; empty for a new command line.
  virtual CefString GetProgram() = 0;

  // True when switch `name` (without dashes) is present.
  virtual bool HasSwitch(const CefString& name) = 0;
  // The value of switch `name`; empty when it has none or is absent.
  virtual CefString GetSwitchValue(const CefString& name) = 0;
  // Replaces `switches` with every switch and its value.
  virtual void GetSwitches(SwitchMap& switches) = 0;
  // Adds switch `name` without a value. An empty name is ignored.
  virtual void AppendSwitch(const CefString& name) = 0;
  // Adds switch `name` with `value`, replacing an earlier value. An empty name is ignored.
  virtual void AppendSwitchWithValue(const CefString& name, const CefString& value) = 0;

  // Replaces `arguments` with the arguments in order.
  virtual void GetArguments(ArgumentList& arguments) = 0;
  virtual void AppendArgument(const CefString& argument) = 0;
};

#endif  // CEF_INCLUDE_CEF_COMMAND_LINE_H_
