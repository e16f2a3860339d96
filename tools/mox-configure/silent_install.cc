/*
 * Merges settings from environment variables into a JSON configuration file without any window.
 * The changes are made in a ConfigurationDocument in memory, and the file is replaced only once
 * all of them have found their place.
 */
#include "tools/mox-configure/silent_install.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/log.h"
#include "tools/mox-configure/configuration_document.h"

namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Every piece between commas, empty ones too.
std::vector<std::string> SplitAtCommas(const std::string& text) {
  std::vector<std::string> pieces;
  for (size_t start = 0;;) {
    const size_t comma = text.find(',', start);
    // "a,,b" gives "a", "" and "b". At the last piece `comma` is npos, and substr stops at the end
    // of the text by itself.
    pieces.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos)
      return pieces;
    start = comma + 1;
  }
}

bool Fail(const std::string& reason) {
  platform::Log::Write(reason);
  return false;
}

}  // namespace

bool updateConfigFromShell() {
  const std::string toolkit_url = Variable("VEK_TOOLKIT_URL");
  const std::string ou_ids = Variable("VEK_OUIDS");
  const std::string proxy_url = Variable("VEK_PROXY_URL");
  // Comes before the file name is looked at, so a run with nothing to set succeeds without one.
  if (toolkit_url.empty() && ou_ids.empty() && proxy_url.empty())
    return true;
  ConfigurationDocument document(Variable("VEK_CONFIG_FILE_NAME"));
  if (document.configFileName().empty())
    return Fail("VEK_CONFIG_FILE_NAME is not set: no configuration written");
  std::string error;
  // A missing file is no failure: the document stays empty and writing creates the file.
  if (document.readConfiguration(&error) == ConfigurationDocument::ReadResult::kFailed)
    return Fail(error + "; the file is left as it was");
  // Stops at the first setting that does not fit; earlier ones have then changed only the document
  // in memory.
  const bool placed =
      (toolkit_url.empty() || document.replaceKey("toolkitUrl", toolkit_url, true)) &&
      (ou_ids.empty() || document.replaceKey("ouIds", SplitAtCommas(ou_ids), true)) &&
      (proxy_url.empty() || document.replaceKey("httpsProxy", proxy_url));
  if (!placed) {
    return Fail("The settings have no place in " + document.configFileName() +
                "; the file is left as it was");
  }
  if (!document.writeConfiguration(&error))
    return Fail(error);
  return true;
}
