/*
 * Turns stored settings and permissions into an ordered list of Chromium switches. GetArguments
 * passes one list by reference through the common step, which ends with the proxy switches, and
 * then the platform step. The configuration has to be loaded first, because the GPU and proxy
 * choices are read at the time of the call.
 */
#include "shared/vek_command_line.h"

#include "include/cef_parser.h"
#include "shared/vek_configuration.h"
#include "shared/vek_tessary.h"

namespace {

// The hosts of the servers that are reached without the proxy: the caching server's, then the
// content cache's, each only when its address parses.
std::vector<std::string> ProxyBypassHosts(VekConfiguration* configuration) {
  std::vector<std::string> hosts;
  for (const char* key : {"moxUrl", "contentCache"}) {
    const std::string address = configuration->GetConfig(key);
    CefURLParts parts;
    // Only the host is kept, so a port in the address plays no part in the bypass.
    if (!address.empty() && CefParseURL(address, parts))
      hosts.push_back(parts.host.ToString());
  }
  return hosts;
}

std::string Join(const std::vector<std::string>& pieces, const std::string& separator) {
  std::string joined;
  for (const std::string& piece : pieces) {
    // Compares addresses, not texts, so a repeated piece still gets its separator: "a" and "a"
    // give "a;a".
    if (&piece != &pieces.front())
      joined += separator;
    joined += piece;
  }
  return joined;
}

}  // namespace

VekCommandLine::ArgumentList VekCommandLine::GetArguments() {
  ArgumentList arguments;
  AppendCommonArguments(arguments);
  AppendPlatformArguments(arguments);
  return arguments;
}

void VekCommandLine::AppendCommonArguments(ArgumentList& arguments) {
  arguments.emplace_back("enable-media-stream", "");
  arguments.emplace_back("enable-speech-input", "");
  arguments.emplace_back("autoplay-policy", "no-user-gesture-required");
  if (VekConfiguration::checkPermission("disablegpu"))
    arguments.emplace_back("disable-gpu", "");
  AppendProxyArguments(arguments);
}

void VekCommandLine::AppendPlatformArguments(ArgumentList& arguments) {}

void VekCommandLine::AppendProxyArguments(ArgumentList& arguments) {
  VekConfiguration* configuration = VekConfiguration::get();
  const std::string proxy = configuration->GetConfig("httpsProxy");
  // Just one of the two proxy switches is added; an unusable proxy setting means direct
  // connections.
  if (proxy.empty() || !VekHelpers::UriIsValid(proxy)) {
    arguments.emplace_back("no-proxy-server", "");
    return;
  }
  arguments.emplace_back("proxy-server", proxy);
  const std::vector<std::string> hosts = ProxyBypassHosts(configuration);
  if (!hosts.empty())
    arguments.emplace_back("proxy-bypass-list", Join(hosts, ";"));
}
