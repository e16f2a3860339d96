#ifndef MAC_VEKTESSARY_SOURCE_PLATFORM_INFO_H_
#define MAC_VEKTESSARY_SOURCE_PLATFORM_INFO_H_

#include <json/value.h>

#include <string>

struct ifaddrs;

// Facts about the machine, the system, the user and the installation, for the
// page; and the installation and configuration paths. Nothing is cached.
namespace platform_info {

// The platform-facts object; settings and permissions as they stand now.
Json::Value toJSON();
// toJSON() written on one line without indentation.
std::string toJSONString();

// Physical memory in MiB.
long getRamSize();
std::string osDescription();
// VERSION_ID of os-release; logs "MacOS version = " with it on every call.
std::string osVersion();
std::string osName();
std::string kxOSName();
std::string kxOSArchName();
bool isPermissiveMode();
std::string clientMinorVersion();
std::string machineName();
std::string username();

// The address of the last IPv4 (else IPv6) entry of an up, non-loopback wired
// or wireless interface; "error" when there is none.
std::string getIpAddress();
std::string getIpAddress(const struct ifaddrs* interfaces);

// The application bundle; from inside a bundle nested in an application's
// Frameworks folder, the enclosing application bundle.
std::string installPath();
std::string bundlePathFor(const std::string& main_bundle_path);
// The folder that holds the lock file: the application bundle.
std::string configPath();
// "VekConfiguration.json" beside the application bundle.
std::string configFilePath(bool unused);

}  // namespace platform_info

// The application bundle's path (not its parent, despite the name).
std::string pathToAppParentFolder();

#endif  // MAC_VEKTESSARY_SOURCE_PLATFORM_INFO_H_
