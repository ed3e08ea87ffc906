// The SDK of the run and the backends by name.
#include "engine/ads/ads_backends.h"
#include "engine/core/engine.h"
#include "engine/ui/ui_system.h"

namespace pl {

namespace {

struct Installed {
  std::unique_ptr<AdsSdk> off = CreateOffAdsSdk();
  std::unique_ptr<AdsSdk> sdk;
};

Installed& installed() {
  // The engine and the UI system are made first so that they outlive the installed
  // SDK (statics die in the reverse order of their making): an SDK torn down at exit
  // takes its banner canvas off a UI system that is still there.
  Engine::Get();
  UiSystem::Get();
  static Installed i;
  return i;
}

}  // namespace

AdsSdk& AdvertisingSdk() {
  Installed& i = installed();
  return i.sdk ? *i.sdk : *i.off;
}

std::unique_ptr<AdsSdk> InstallAdsSdk(std::unique_ptr<AdsSdk> sdk) {
  Installed& i = installed();
  std::swap(i.sdk, sdk);
  return sdk;
}

std::unique_ptr<AdsSdk> CreateAdsSdk(std::string_view name) {
  if (name == "off") return CreateOffAdsSdk();
  if (name == "sim") return CreateSimAdsSdk();
  if (name == "sim-nofill") {
    SimAdsConfig c;
    c.fill = false;
    return CreateSimAdsSdk(c);
  }
  return nullptr;
}

}  // namespace pl
