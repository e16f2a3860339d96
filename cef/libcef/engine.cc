#include "libcef/engine.h"

namespace cef_internal {
namespace {

class NoEngine : public Engine {
 public:
  // Engine methods:
  bool Start(const CefSettings& settings, CefRefPtr<CefCommandLine> command_line) override {
    return true;
  }
  void Stop() override {}
};

}  // namespace

std::unique_ptr<Engine> CreateEngine() {
  return std::make_unique<NoEngine>();
}

}  // namespace cef_internal
