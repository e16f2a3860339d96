/*
 * Supplies the delegate that contributes command-line switches. CreateBrowserDelegates puts it
 * into the set, and its hook copies the pairs from VekCommandLine onto CEF's command line before
 * adding two fixed switches.
 */
#include "common/client_app_delegates.h"

#include "shared/vek_command_line.h"

namespace custom_delegates {

namespace {

// Appends the configuration's switches, then turns the hang monitor and remote debugging off.
class CommandLineDelegate : public client::ClientAppBrowser::Delegate {
 public:
  CommandLineDelegate() = default;
  CommandLineDelegate(const CommandLineDelegate&) = delete;
  CommandLineDelegate& operator=(const CommandLineDelegate&) = delete;

  void OnBeforeCommandLineProcessing(CefRefPtr<client::ClientAppBrowser> app,
                                     CefRefPtr<CefCommandLine> command_line) override {
    // A pair with an empty value becomes a bare switch: ("a", "") gives --a, while ("a", "1")
    // gives --a=1.
    for (const auto& [name, value] : VekCommandLine::GetArguments()) {
      if (value.empty())
        command_line->AppendSwitch(name);
      else
        command_line->AppendSwitchWithValue(name, value);
    }
    command_line->AppendSwitch("disable-hang-monitor");
    // Appended after the loop, so that this value replaces one the configuration gave for the same
    // switch.
    command_line->AppendSwitchWithValue("remote-debugging-port", "-1");
  }

 private:
  IMPLEMENT_REFCOUNTING(CommandLineDelegate);
};

}  // namespace

void CreateBrowserDelegates(client::ClientAppBrowser::DelegateSet& delegates) {
  delegates.insert(new CommandLineDelegate());
}

}  // namespace custom_delegates
