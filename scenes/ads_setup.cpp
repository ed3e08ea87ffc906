/*
 * Puts the ad backend and the ad service object in place for a run, with the service configured
 * before it is activated.
 */
#include "scenes/ads_setup.h"

#include "ads/build_settings.h"
#include "engine/ads/ads_backends.h"
#include "scenes/scene_registry.h"

#include <string>

namespace pl::scenes {

void InstallAdsBackend(std::string_view name) {
  std::unique_ptr<AdsSdk> sdk = CreateAdsSdk(name);
  if (!sdk) {
    Debug::LogWarning("unknown advertising backend \"" + std::string(name) + "\"; using off");
    sdk = CreateAdsSdk("off");
  }
  InstallAdsSdk(std::move(sdk));
}

game::QuorvexSDK& CreateAdService() {
  // Loaded before the object is created, so a malformed file throws without leaving a half-built
  // service in the scene.
  const game::AdsBuildSettings settings = game::AdsBuildSettings::Load();
  GameObject& go = GameObject::Create("QuorvexSDK");
  // Inactive while the designer values are set: creation reads them.
  go.SetActive(false);
  auto& service = go.AddComponent<game::QuorvexSDK>();
  service.testBuild = settings.testBuild;
  service.adTime = settings.adTime;
  go.SetActive(true);
  return service;
}

}  // namespace pl::scenes

// Only the loader's throw matters here; its result is dropped.
PL_DATA_CHECK([] { game::AdsBuildSettings::Load(); });
