/*
 * Checks how the platform facts are gathered: the IP address picked from an interface list, the
 * paths around the application bundle and the JSON object that collects them with stored settings.
 * Address selection runs on hand-built lists, so its results do not depend on the machine, whereas
 * paths and memory size are compared with values read from the running system. The JSON tests
 * share the process-wide configuration store, and what one of them saves stays there.
 */
#include "mac/VekTessary/Source/platform_info.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <json/reader.h>

#include <fstream>
#include <list>
#include <regex>

#include "platform/bundle.h"
#include "shared/vek_configuration.h"

namespace platform_info {
namespace {

struct Interface {
  const char* name;
  unsigned flags;
  const char* address;  // IPv4 or IPv6 text; null for an entry without one.
};

// An interface list as getifaddrs hands it out.
class InterfaceList {
 public:
  // Entries are created first and linked afterwards. The links point into this object's own nodes,
  // so a copy would still refer to the original's entries.
  explicit InterfaceList(std::initializer_list<Interface> interfaces) {
    for (const Interface& interface : interfaces) {
      ifaddrs& entry = entries_.emplace_back();
      entry.ifa_name = const_cast<char*>(interface.name);
      entry.ifa_flags = interface.flags;
      // A new entry starts zeroed, so skipping this leaves ifa_addr null, as for an interface
      // without an address.
      if (interface.address)
        entry.ifa_addr = Address(interface.address);
    }
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry)
      entry->ifa_next = std::next(entry) == entries_.end() ? nullptr : &*std::next(entry);
  }

  // Null stands for an empty list.
  const ifaddrs* get() const { return entries_.empty() ? nullptr : &entries_.front(); }

 private:
  sockaddr* Address(const char* text) {
    sockaddr_storage& storage = addresses_.emplace_back();
    auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
    // IPv4 is tried first; "fe80::1" fails here and is parsed as IPv6. Text that is neither keeps
    // address family 0.
    if (inet_pton(AF_INET, text, &v4->sin_addr) == 1)
      v4->sin_family = AF_INET;
    else if (inet_pton(AF_INET6, text, &v6->sin6_addr) == 1)
      v6->sin6_family = AF_INET6;
    return reinterpret_cast<sockaddr*>(&storage);
  }

  // Lists keep their elements in place while growing; in a vector the stored pointers would dangle
  // after a reallocation.
  std::list<ifaddrs> entries_;
  std::list<sockaddr_storage> addresses_;
};

constexpr unsigned kUp = IFF_UP;

TEST(GetIpAddressTest, ReportsTheLastIPv4OfAnUpNetworkInterfaceElseIPv6) {
  struct Case {
    const char* name;
    InterfaceList interfaces;
    const char* expected;
  } cases[] = {
      {"no interfaces", InterfaceList({}), "error"},
      {"tunnels, bridges and loopback never count",
       InterfaceList({{"utun0", kUp, "10.8.0.2"},
                      {"docker0", kUp, "172.17.0.1"},
                      {"br0", kUp, "192.168.5.1"},
                      {"lo", kUp | IFF_LOOPBACK, "127.0.0.1"}}),
       "error"},
      {"IPv4 wins over IPv6 of the same interface",
       InterfaceList({{"en0", kUp, "fe80::1"}, {"en0", kUp, "192.168.1.20"}}),
       "192.168.1.20"},
      {"the last IPv4 in list order wins",
       InterfaceList({{"enp3s0", kUp, "192.168.1.20"}, {"wlan0", kUp, "10.0.0.7"}}),
       "10.0.0.7"},
      {"IPv6 alone is reported",
       InterfaceList({{"wlp2s0", kUp, "2001:db8::5"}}), "2001:db8::5"},
      {"down, loopback and address-less entries are skipped",
       InterfaceList({{"eth0", 0, "192.168.1.30"},
                      {"eth1", kUp | IFF_LOOPBACK, "192.168.1.31"},
                      {"eth2", kUp, nullptr},
                      {"eth3", kUp, "192.168.1.33"}}),
       "192.168.1.33"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(getIpAddress(c.interfaces.get()), c.expected) << c.name;
}

// A bundle inside Contents/Frameworks is traced back to the outer application, while a top-level
// path comes back unchanged.
TEST(PlatformInfoPathsTest, ABundleNestedInFrameworksReportsTheApplication) {
  EXPECT_EQ(bundlePathFor("/Applications/VEK TESSARY.app"),
            "/Applications/VEK TESSARY.app");
  EXPECT_EQ(bundlePathFor("/opt/VEK TESSARY.app/Contents/Frameworks/Helper.app"),
            "/opt/VEK TESSARY.app");
}

TEST(PlatformInfoPathsTest, ConfigurationFileLiesBesideTheBundle) {
  const std::string bundle = platform::Bundle::Main().BundlePath();
  // These three calls all give the bundle itself, pathToAppParentFolder() included; only the
  // configuration file lies one level up.
  EXPECT_EQ(installPath(), bundle);
  EXPECT_EQ(configPath(), bundle);
  EXPECT_EQ(pathToAppParentFolder(), bundle);
  // Cutting at the last slash turns "/opt/A.app" into "/opt/VekConfiguration.json".
  EXPECT_EQ(configFilePath(false),
            bundle.substr(0, bundle.rfind('/')) + "/VekConfiguration.json");
}

// Takes the label and number from the first line of /proc/meminfo. The shift by 10 divides by 1024
// and rounds down, so 16384000 KiB gives 16000. If the file cannot be read the result is 0.
long MemTotalMiB() {
  std::ifstream meminfo("/proc/meminfo");
  std::string label;
  long kib = 0;
  meminfo >> label >> kib;
  return kib >> 10;
}

TEST(PlatformFactsTest, CarriesEveryMemberWithItsFixedValues) {
  const Json::Value facts = toJSON();
  // The matcher fails on an extra member as well as a missing one, so a change to the set of facts
  // must be repeated here.
  EXPECT_THAT(facts.getMemberNames(),
              testing::UnorderedElementsAre(
                  "RAM", "os_description", "os_version", "client_version",
                  "MOX_url", "moxUrl", "contentCache", "httpsProxy", "autoUpdate",
                  "startupUrl", "ryxDeviceId", "ryxDeviceName", "kx_os",
                  "kx_permissiveMode", "installPath", "machineName", "machine",
                  "sysname", "username", "clientCommitHash", "clientLibCommitHash",
                  "updateUrl", "kxOSArchName", "minorVersion", "schoolId",
                  "schoolName", "districtId", "districtName", "contentCacheEnable",
                  "loadSimulationEnable", "ipAddress", "internalIp", "orgUnitId",
                  "orgUnitName", "deviceId"));
  EXPECT_EQ(facts["RAM"].asInt64(), MemTotalMiB());
  EXPECT_EQ(facts["os_description"], "MacOS");
  EXPECT_EQ(facts["client_version"], "16.0.0");
  EXPECT_EQ(facts["kx_os"], "SecureClientVersion.Mac");
  EXPECT_EQ(facts["sysname"], "SecureClientVersion.Mac");
  EXPECT_EQ(facts["kxOSArchName"], "SecureClientVersion.Mac");
  EXPECT_EQ(facts["kx_permissiveMode"], false);
  EXPECT_EQ(facts["minorVersion"], "0004");
  EXPECT_EQ(facts["clientLibCommitHash"], "");
  // regex_match has to cover the whole text, so exactly eight lower-case hex digits pass.
  EXPECT_TRUE(std::regex_match(facts["clientCommitHash"].asString(),
                               std::regex("[0-9a-f]{8}")));
  EXPECT_EQ(facts["machine"], facts["machineName"]);
  EXPECT_EQ(facts["internalIp"], facts["ipAddress"]);
  EXPECT_EQ(facts["installPath"], installPath());
  EXPECT_FALSE(facts["username"].asString().empty());
}

TEST(PlatformFactsTest, ReadsTheStoreAtTheMomentOfTheCallAndLeavesTheSecretOut) {
  VekConfiguration* config = VekConfiguration::get();
  // Has to come before the saves below, as the store is shared and moxUrl must still be unset.
  EXPECT_EQ(toJSON()["MOX_url"], "");
  config->SaveConfigurationSetting("moxUrl", "https://mox.example/");
  // Saved as text, but reported as a JSON true further down.
  config->SaveConfigurationSetting("autoUpdate", "True");
  config->SaveConfigurationSetting("schoolName", "North");
  config->SaveConfigurationSetting("secret", "s3cr3t-value");

  const std::string text = toJSONString();
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(text.find("s3cr3t-value"), std::string::npos);
  // A search from position 0 backwards is a starts-with test. It also fixes the member order by
  // bytes, which puts "MOX_url" before "RAM", and shows that moxUrl feeds MOX_url too.
  EXPECT_EQ(text.rfind("{\"MOX_url\":\"https://mox.example/\",\"RAM\":", 0), 0u)
      << text;

  Json::Value facts;
  ASSERT_TRUE(Json::Reader().parse(text, facts));
  EXPECT_EQ(facts["moxUrl"], "https://mox.example/");
  EXPECT_EQ(facts["autoUpdate"], true);
  EXPECT_EQ(facts["schoolName"], "North");
  // Never saved, so it falls back to false, as districtName falls back to empty text.
  EXPECT_EQ(facts["contentCacheEnable"], false);
  EXPECT_EQ(facts["districtName"], "");
}

}  // namespace
}  // namespace platform_info
