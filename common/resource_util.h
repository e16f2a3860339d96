#ifndef COMMON_RESOURCE_UTIL_H_
#define COMMON_RESOURCE_UTIL_H_

#include <string>

namespace client {

// Sets |dir| to the application's resource folder; always true.
bool GetResourceDir(std::string& dir);

// Appends the whole content of the resource |resource_name| (a path relative to
// the resource folder) to |resource_data|; false when it cannot be opened.
bool LoadBinaryResource(const char* resource_name, std::string& resource_data);

}  // namespace client

#endif  // COMMON_RESOURCE_UTIL_H_
