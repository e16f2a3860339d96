/*
 * Splits argv into the program, switches stored without their dashes, and plain arguments, and
 * answers lookups on the result. Switches live in a map, so a repeated name keeps only its last
 * value.
 */
#include "libcef/command_line_impl.h"

#include <string>

namespace cef_internal {
namespace {

// Splits "--name=value", "--name", "-name=value" or "-name"; false for anything else,
// a lone "-" and an empty name among them.
bool ParseSwitch(const std::string& token, std::string& name, std::string& value) {
  const size_t dashes = token.rfind("--", 0) == 0 ? 2 : token.rfind('-', 0) == 0 ? 1 : 0;
  if (dashes == 0)
    return false;
  const size_t equals = token.find('=', dashes);
  // Without '=', `equals` is npos, so the count is huge and substr stops at the end of the token.
  // Only the first '=' splits: "--a=b=c" gives name "a" and value "b=c".
  name = token.substr(dashes, equals - dashes);
  value = equals == std::string::npos ? std::string() : token.substr(equals + 1);
  return !name.empty();
}

}  // namespace

CefRefPtr<CefCommandLine> CommandLineImpl::Copy() {
  CefRefPtr<CommandLineImpl> copy = new CommandLineImpl();
  copy->program_ = program_;
  copy->switches_ = switches_;
  copy->arguments_ = arguments_;
  return copy;
}

void CommandLineImpl::InitFromArgv(int argc, const char* const* argv) {
  program_.clear();
  switches_.clear();
  arguments_.clear();
  if (argc <= 0 || !argv)
    return;
  program_ = argv[0];
  bool switches_ended = false;
  for (int i = 1; i < argc; ++i) {
    if (!argv[i])
      continue;
    const std::string token = argv[i];
    std::string name, value;
    // The first "--" is dropped and makes everything after it an argument: "--a -- --b" yields
    // switch a and argument --b.
    if (!switches_ended && token == "--")
      switches_ended = true;
    else if (!switches_ended && ParseSwitch(token, name, value))
      switches_[name] = value;
    else
      arguments_.push_back(token);
  }
}

bool CommandLineImpl::HasSwitch(const CefString& name) {
  return switches_.count(name) > 0;
}

CefString CommandLineImpl::GetSwitchValue(const CefString& name) {
  const auto found = switches_.find(name);
  // Also empty for a switch without a value; HasSwitch tells the two apart.
  return found == switches_.end() ? CefString() : found->second;
}

void CommandLineImpl::AppendSwitchWithValue(const CefString& name, const CefString& value) {
  if (!name.empty())
    switches_[name] = value;
}

}  // namespace cef_internal
