// The per-request checks with 100 prefixes, as the resource handler asks them
// on the IO thread for every load.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "include/wrapper/cef_library_loader.h"
#include "shared/vek_cef_client.h"
#include "shared/vek_configuration.h"

namespace {

// 100 prefixes as a test engine sends them: hosts of its services and path
// fragments of its item banks.
std::vector<std::string> Prefixes() {
  std::vector<std::string> prefixes;
  for (int i = 0; i < 60; ++i)
    prefixes.push_back("https://svc-" + std::to_string(i) + ".assessment.example/");
  for (int i = 0; i < 40; ++i)
    prefixes.push_back("/ItemBank/District" + std::to_string(1000 + i) + "/");
  return prefixes;
}

// The store's logging and whitelist calls go through the built framework.
const bool g_framework_loaded = [] {
  static CefScopedLibraryLoader loader;
  return loader.Load(VEK_CEF_FRAMEWORK_PATH);
}();

struct Policy {
  Policy() {
    benchmark::DoNotOptimize(g_framework_loaded);
    benchmark::DoNotOptimize(freopen("/dev/null", "w", stderr));
    config.AttachClient(&client);
    config.SetValidURLPrefix(Prefixes());
    config.SetAuthorizedHeaderPrefix(Prefixes());
    const std::string path = "/tmp/vek_policy_bench_credential";
    std::ofstream(path) << "dXNlcjpwYXNzd29yZDEyMzQ=";
    config.LoadHeaderCredential(path);
    std::remove(path.c_str());
  }
  VekCefClient client;
  VekConfiguration config;
};

Policy& TheOne() {
  static Policy* policy = new Policy();
  return *policy;
}

const char* const kUrls[] = {
    // Matched by the first prefix.
    "https://svc-0.assessment.example/api/v2/sessions/5f2c9a/responses?item=48213",
    // Matched by the last prefix, in the path.
    "https://cdn.assessment.example/content/ItemBank/District1039/2024/grade8/math/"
    "item-48213/assets/figure-3.png?v=1723456789",
    // Matched by none: every prefix is searched.
    "https://fonts.example.net/s/opensans/v40/memSYaGs126MiZpBA-UvWbX2vVnXBbObj2OVZyOOSr4dVJWUgsjZ0B4gaVI.woff2",
};

void BM_IsUrlValid(benchmark::State& state) {
  VekConfiguration& config = TheOne().config;
  const std::string url = kUrls[state.range(0)];
  for (auto _ : state)
    benchmark::DoNotOptimize(config.isUrlValid(url));
}
BENCHMARK(BM_IsUrlValid)->DenseRange(0, 2);

void BM_ShouldAddAuthorizationHeader(benchmark::State& state) {
  VekConfiguration& config = TheOne().config;
  const std::string url = kUrls[state.range(0)];
  for (auto _ : state)
    benchmark::DoNotOptimize(config.shouldAddAuthorizationHeader(url));
}
BENCHMARK(BM_ShouldAddAuthorizationHeader)->DenseRange(0, 2);

}  // namespace
