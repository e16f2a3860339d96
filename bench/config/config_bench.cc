// Loading a configuration file of the size schools deploy, and masking the
// device secret in a 4 KiB log text.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "shared/vek_configuration.h"

namespace {

// These 32 characters stand in the configuration text and in both masking inputs, where
// maskSecret() gets the same constant to search for.
constexpr char kSecret[] = "9f5ba20053f3e4cffb35eb4710a66388";

std::string RealisticConfiguration() {
  std::ostringstream text;
  text << "{\n  \"toolkitUrl\": \"https://cdn-app.assessment.example/loader/\",\n"
       << "  \"ouIds\": [";
  // Writes 24 quoted ids, "100200" to "100223"; the separator goes before each id but the first,
  // so the array has no trailing comma.
  for (int i = 0; i < 24; ++i)
    text << (i ? ", " : "") << "\"" << 100200 + i << "\"";
  text << "],\n  \"deviceId\": \"3d2c1b0a-5e4f-4a7b-9c8d-112233445566\",\n"
       << "  \"secret\": \"" << kSecret << "\",\n"
       << "  \"updateDate\": \"2024-08-19T07:30:00Z\",\n"
       << "  \"createDate\": \"2023-01-09T10:00:00Z\",\n"
       << "  \"computerDetails\": {\"cpu\": \"x86_64\", \"cores\": 8, \"disks\": [1, 2]},\n"
       << "  \"groupIds\": [\"g1\", \"g2\", \"g3\"],\n"
       << "  \"config\": {\n"
       << "    \"autoUpdate\": true, \"baseUrl\": \"https://engine.example/app/\",\n"
       << "    \"contentCache\": \"http://cache.school.example:8080\",\n"
       << "    \"contentCacheEnable\": \"true\", \"ryxDeviceId\": \"ryx-4471\",\n"
       << "    \"ryxDeviceName\": \"Lab 3 Seat 12\", \"deviceId\": \"dev-4471\",\n"
       << "    \"districtId\": \"77\", \"districtName\": \"North Valley Unified\",\n"
       << "    \"groupKey\": \"grade-8\", \"httpsProxy\": \"http://proxy.school.example:3128\",\n"
       << "    \"moxUrl\": \"https://mox.example/\", \"loadSimulationEnable\": false,\n"
       << "    \"orgUnitId\": 5512, \"orgUnitName\": \"Valley Middle School\",\n"
       << "    \"schoolId\": \"5512\", \"schoolName\": \"Valley Middle School\",\n"
       << "    \"startupUrl\": \"https://engine.example/app/start\",\n"
       << "    \"updateDate\": \"2024-08-19\",\n"
       << "    \"updateFile\": \"https://updates.example/vek/16.0.0/update.zip\"\n"
       << "  }\n}\n";
  return text.str();
}

// The store logs every step at ERROR; keep the benchmark's own output readable.
void SilenceStandardError() {
  // The static initializer runs freopen once per process, although the library may call a
  // benchmark function several times while it settles the iteration count.
  static const bool silenced = freopen("/dev/null", "w", stderr) != nullptr;
  benchmark::DoNotOptimize(silenced);
}

void BM_LoadConfigurationFile(benchmark::State& state) {
  SilenceStandardError();
  // The process id keeps benchmark runs that overlap from writing or removing each other's file.
  const std::string path = "/tmp/vek_config_bench_" + std::to_string(getpid()) + ".json";
  const std::string content = RealisticConfiguration();
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the first iteration reads it.
  std::ofstream(path, std::ios::binary) << content;
  // Each iteration opens and reads the file again and fills a new VekConfiguration, so the time
  // covers file access, construction, parsing, one lookup and destruction, and no state carries
  // over.
  for (auto _ : state) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    VekConfiguration config;
    config.ApplyConfiguration(text.str());
    benchmark::DoNotOptimize(config.GetConfig("toolkitUrl"));
  }
  std::remove(path.c_str());
  state.SetBytesProcessed(state.iterations() * content.size());
}
BENCHMARK(BM_LoadConfigurationFile);

// Repeats whole copies of the seed and stops before one would pass 4096 bytes, so the text is
// never cut inside a copy. The 36-byte URL entry below fits 113 times, giving 4068 bytes. The seed
// must not be empty, or the loop would never end.
std::string FourKiB(const std::string& seed) {
  std::string text;
  while (text.size() + seed.size() <= 4096)
    text += seed;
  return text;
}

void BM_MaskSecretInSettingsJson(benchmark::State& state) {
  std::string text = "{\"secret\": \"" + std::string(kSecret) + "\", \"ValidURLPrefix\": [";
  // Every copy ends in a comma and a space, so the "blob:" entry added next completes the array as
  // valid JSON.
  text += FourKiB("\"https://engine.example/app/path/\", ");
  text += "\"blob:\"]}";
  for (auto _ : state)
    benchmark::DoNotOptimize(maskSecret(text, kSecret));
  state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_MaskSecretInSettingsJson);

// Here the secret recurs through the whole text, while the JSON case holds it once near the start.
// A 72-byte seed fits 56 times, so each call meets 56 occurrences in 4032 bytes.
void BM_MaskSecretInPlainText(benchmark::State& state) {
  const std::string text =
      FourKiB("https://engine.example/loader/dev-4471/" + std::string(kSecret) + " ");
  for (auto _ : state)
    benchmark::DoNotOptimize(maskSecret(text, kSecret));
  state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_MaskSecretInPlainText);

}  // namespace

BENCHMARK_MAIN();
