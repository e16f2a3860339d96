// The per-request lock-down check: the two prefix searches with 100 prefixes each, and the
// whole OnBeforeResourceLoad of the client handler on realistic request URLs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "handler/cef_doubles.h"
#include "include/cef_request.h"
#include "include/wrapper/cef_library_loader.h"
#include "shared/browser/client_handler_std.h"
#include "shared/vek_cef_client.h"
#include "shared/vek_configuration.h"

namespace {

constexpr int kPrefixCount = 100;

// The test engine's kind of list: its own hosts, content caches and a few third parties.
std::vector<std::string> Prefixes(const std::string& kind) {
  std::vector<std::string> prefixes;
  for (int i = 0; i < kPrefixCount; ++i) {
    prefixes.push_back("https://" + kind + "-" + std::to_string(i) +
                       ".assessment.example/content/");
  }
  return prefixes;
}

// The store with 100 allowed and 100 header prefixes, and a credential to add.
VekConfiguration& Store() {
  static VekConfiguration* store = [] {
    static const bool silenced = freopen("/dev/null", "w", stderr) != nullptr;
    benchmark::DoNotOptimize(silenced);
    static CefScopedLibraryLoader loader;
    if (!loader.Load(VEK_CEF_FRAMEWORK_PATH))
      std::abort();
    VekConfiguration* config = VekConfiguration::get();
    config->AttachClient(new VekCefClient());
    config->SetValidURLPrefix(Prefixes("engine"));
    config->SetAuthorizedHeaderPrefix(Prefixes("api"));
    const std::string path = "/tmp/vek_handler_bench_credential";
    std::ofstream(path) << "dXNlcjpwYXNzd29yZDEyMzQ=";
    config->LoadHeaderCredential(path);
    std::remove(path.c_str());
    return config;
  }();
  return *store;
}

// The last prefix of each list matches: the whole list is searched.
const char kAllowedUrl[] =
    "https://engine-99.assessment.example/content/items/4471/stimulus.png?v=20240819";
const char kHeaderUrl[] =
    "https://engine-7.assessment.example/content/api/?proxy=https://api-99.assessment.example/"
    "content/session/3d2c1b0a";

void BM_IsUrlValid(benchmark::State& state) {
  VekConfiguration& store = Store();
  const std::string url = kAllowedUrl;
  for (auto _ : state)
    benchmark::DoNotOptimize(store.isUrlValid(url));
}
BENCHMARK(BM_IsUrlValid);

void BM_ShouldAddAuthorizationHeader(benchmark::State& state) {
  VekConfiguration& store = Store();
  const std::string url = kHeaderUrl;
  for (auto _ : state)
    benchmark::DoNotOptimize(store.shouldAddAuthorizationHeader(url));
}
BENCHMARK(BM_ShouldAddAuthorizationHeader);

void BM_OnBeforeResourceLoad(benchmark::State& state, const char* url) {
  Store();
  CefRefPtr<client::ClientHandlerStd> handler =
      new client::ClientHandlerStd(nullptr, false, std::string());
  for (auto _ : state) {
    CefRefPtr<CefRequest> request = new handler_test::FakeRequest(url);
    benchmark::DoNotOptimize(handler->OnBeforeResourceLoad(nullptr, nullptr, request, nullptr));
  }
}
BENCHMARK_CAPTURE(BM_OnBeforeResourceLoad, allowed, kAllowedUrl);
BENCHMARK_CAPTURE(BM_OnBeforeResourceLoad, allowed_with_header, kHeaderUrl);

}  // namespace

BENCHMARK_MAIN();
