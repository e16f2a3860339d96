/*
 * Gathers facts about the client, the machine and the user into one JSON object. toJSON joins
 * settings and permissions from the configuration store with values asked of the system at each
 * call, and toJSONString writes the result as text. Lookups that fail give an empty string or, for
 * the address, the word "error", so the members are present either way. The path functions build
 * on one another: all of them start from the main bundle's path, reduced to the outermost
 * application.
 */
#include "mac/VekTessary/Source/platform_info.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <pwd.h>
#include <unistd.h>

#include <json/writer.h>

#include <fstream>
#include <iomanip>
#include <sstream>
#include <utility>

#include "common/file_util.h"
#include "platform/bundle.h"
#include "platform/log.h"
#include "shared/vek_configuration.h"

namespace platform_info {

namespace {

constexpr char kClientVersion[] = "16.0.0";
constexpr char kClientCommitHash[] = "7c41e0a9";
constexpr char kOSName[] = "SecureClientVersion.Mac";
constexpr int kClientMinorVersion = 4;

// Linux's names for wired and wireless interfaces, where macOS has "en".
constexpr const char* kNetworkInterfacePrefixes[] = {"en", "eth", "wl"};

// Compares only the start of the name: "en0", "eth0" and "wlan0" match, "utun0" does not. A null
// name counts as empty and matches nothing.
bool IsNetworkInterface(const char* name) {
  const std::string text = name ? name : "";
  for (const char* prefix : kNetworkInterfacePrefixes) {
    if (text.rfind(prefix, 0) == 0)
      return true;
  }
  return false;
}

// The first file that opens settles the answer: when it lacks the key, the result is empty and the
// second file is not tried. The "=" is part of the comparison, so looking for VERSION does not
// find VERSION_ID.
std::string OsReleaseValue(const std::string& key) {
  for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
    std::ifstream file(path);
    if (!file)
      continue;
    std::string line;
    while (std::getline(file, line)) {
      if (line.rfind(key + "=", 0) != 0)
        continue;
      std::string value = line.substr(key.size() + 1);
      // Strips one pair of matching quotes, so "14.2" in quotes becomes 14.2. The size test keeps
      // a lone quote character from counting as both ends.
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
          value.back() == value.front())
        value = value.substr(1, value.size() - 2);
      return value;
    }
    return std::string();
  }
  return std::string();
}

// "/a/b" gives "/a" and "/a" gives "/", while a path without a slash gives an empty string.
std::string ParentFolder(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos)
    return std::string();
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

Json::Value toJSON() {
  // Members copied from the store: the fact's name and the setting's key.
  static constexpr std::pair<const char*, const char*> kSettings[] = {
      {"MOX_url", "moxUrl"},         {"moxUrl", "moxUrl"},
      {"contentCache", "contentCache"}, {"httpsProxy", "httpsProxy"},
      {"startupUrl", "startupUrl"},  {"ryxDeviceId", "ryxDeviceId"},
      {"ryxDeviceName", "ryxDeviceName"}, {"updateUrl", "updateUrl"},
      {"schoolId", "schoolId"},      {"schoolName", "schoolName"},
      {"districtId", "districtId"},  {"districtName", "districtName"},
      {"orgUnitId", "orgUnitId"},    {"orgUnitName", "orgUnitName"},
      {"deviceId", "deviceId"},
  };
  static constexpr const char* kPermissions[] = {
      "autoUpdate", "contentCacheEnable", "loadSimulationEnable"};

  VekConfiguration* config = VekConfiguration::get();
  Json::Value facts(Json::objectValue);
  // Two members may share a key: MOX_url and moxUrl both carry the moxUrl setting.
  for (const auto& [member, key] : kSettings)
    facts[member] = config->GetConfig(key);
  for (const char* key : kPermissions)
    facts[key] = config->getPermission(key);

  facts["RAM"] = Json::UInt64(getRamSize());
  facts["os_description"] = osDescription();
  facts["os_version"] = osVersion();
  facts["client_version"] = kClientVersion;
  facts["kx_os"] = kxOSName();
  facts["kx_permissiveMode"] = isPermissiveMode();
  facts["installPath"] = installPath();
  facts["machineName"] = machineName();
  facts["machine"] = machineName();
  facts["sysname"] = osName();
  facts["username"] = username();
  facts["clientCommitHash"] = kClientCommitHash;
  facts["clientLibCommitHash"] = "";
  facts["kxOSArchName"] = kxOSArchName();
  facts["minorVersion"] = clientMinorVersion();
  facts["ipAddress"] = getIpAddress();
  facts["internalIp"] = getIpAddress();
  return facts;
}

std::string toJSONString() {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  return Json::writeString(builder, toJSON());
}

long getRamSize() {
  // Multiplied as long long, so the byte count does not overflow where long has 32 bits.
  const long long bytes = static_cast<long long>(sysconf(_SC_PHYS_PAGES)) *
                          sysconf(_SC_PAGESIZE);
  // Shifting by 20 turns bytes into MiB: 2097152 pages of 4096 bytes give 8192.
  return static_cast<long>(bytes >> 20);
}

std::string osDescription() {
  return "MacOS";
}

std::string osVersion() {
  const std::string version = OsReleaseValue("VERSION_ID");
  platform::Log::Write("MacOS version = " + version);
  return version;
}

std::string osName() {
  return kOSName;
}

std::string kxOSName() {
  return kOSName;
}

std::string kxOSArchName() {
  return kOSName;
}

bool isPermissiveMode() {
  return false;
}

// Pads with zeros to four digits, so 4 becomes "0004".
std::string clientMinorVersion() {
  std::ostringstream text;
  text << std::setw(4) << std::setfill('0') << kClientMinorVersion;
  return text.str();
}

std::string machineName() {
  // The zeroed buffer and the length one short of it keep the name terminated even when
  // gethostname cuts it off.
  char name[256] = {};
  if (gethostname(name, sizeof(name) - 1) != 0)
    return std::string();
  return name;
}

std::string username() {
  // Goes by the effective user, which can differ from the user who logged in.
  const struct passwd* user = getpwuid(geteuid());
  return user && user->pw_name ? user->pw_name : std::string();
}

std::string getIpAddress() {
  struct ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0)
    return "error";
  // The result is a string of its own, so the list can be freed before it is returned.
  const std::string address = getIpAddress(interfaces);
  freeifaddrs(interfaces);
  return address;
}

// Reads the list without freeing it, which is left to the caller. Later entries overwrite earlier
// ones, so the last matching interface of each family counts, and an IPv4 address is preferred to
// an IPv6 one wherever it stands in the list.
std::string getIpAddress(const struct ifaddrs* interfaces) {
  std::string ipv4;
  std::string ipv6;
  for (const struct ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
    // An entry may have no address, so that is tested before the family is read below.
    if (!(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK) ||
        !entry->ifa_addr || !IsNetworkInterface(entry->ifa_name))
      continue;
    const int family = entry->ifa_addr->sa_family;
    if (family == AF_INET) {
      char text[INET_ADDRSTRLEN];
      const auto* address =
          reinterpret_cast<const struct sockaddr_in*>(entry->ifa_addr);
      if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof(text)))
        ipv4 = text;
    } else if (family == AF_INET6) {
      char text[INET6_ADDRSTRLEN];
      const auto* address =
          reinterpret_cast<const struct sockaddr_in6*>(entry->ifa_addr);
      if (inet_ntop(AF_INET6, &address->sin6_addr, text, sizeof(text)))
        ipv6 = text;
    }
  }
  if (!ipv4.empty())
    return ipv4;
  return ipv6.empty() ? "error" : ipv6;
}

std::string installPath() {
  return bundlePathFor(platform::Bundle::Main().BundlePath());
}

// Gives a nested application the same path as the one that holds it:
// "/Applications/A.app/Contents/Frameworks/B.app" has a holder ending in "Frameworks", and two
// steps up from there is "/Applications/A.app". Any other path comes back unchanged.
std::string bundlePathFor(const std::string& main_bundle_path) {
  const std::string holder = ParentFolder(main_bundle_path);
  const std::string frameworks = "Frameworks";
  if (holder.size() >= frameworks.size() &&
      holder.compare(holder.size() - frameworks.size(), frameworks.size(),
                     frameworks) == 0) {
    // <app>.app/Contents/Frameworks/<nested>.app
    return ParentFolder(ParentFolder(holder));
  }
  return main_bundle_path;
}

std::string configPath() {
  return installPath();
}

// The file lies beside the application, not inside it: for "/Applications/A.app" it is
// "/Applications/VekConfiguration.json".
std::string configFilePath(bool unused) {
  return client::file_util::JoinPath(ParentFolder(pathToAppParentFolder()),
                                     "VekConfiguration.json");
}

}  // namespace platform_info

// Returns the application bundle's own path, not the folder around it; configFilePath takes the
// parent itself.
std::string pathToAppParentFolder() {
  return platform_info::installPath();
}
