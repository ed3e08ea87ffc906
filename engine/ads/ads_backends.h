// The advertising SDK backends behind platform/ads_sdk.h and the installed SDK of the run.
//
//   off         no SDK: every query answers false, every request does nothing.
//   sim         a local simulated ad network: loads succeed after a short delay, every
//               listener is called on the network's own worker thread, advertisements are
//               full-screen placeholders with a close button ("adCloseBtn"); a rewarded
//               one pays only when watched to the end of its countdown.
//   sim-nofill  the same network with nothing to give: every load fails (kSimNoFill).
//
// The simulated network runs on the engine's real (unscaled) frame time, so a headless
// run with the same script and frame duration sees its callbacks in the same frames.
#pragma once

#include "platform/ads_sdk.h"

#include <memory>
#include <string_view>

namespace pl {

// Codes of the simulated network (states and errors other than kAdsInitialized).
inline constexpr int kSimUnknownEnvironment = 400;  // init state: environment not "test"/"release"
inline constexpr int kSimNotInitialized = 3;        // load before initialisation succeeded
inline constexpr int kSimNothingLoaded = 4;         // show with no advertisement ready
inline constexpr int kSimAlreadyShowing = 5;        // show while another one covers the screen
inline constexpr int kSimNoFill = 204;              // load failed: no advertisement to give

// Settings of a simulated network. Times are seconds of real (unscaled) frame time.
struct SimAdsConfig {
  float initDelay = 0.2f;      // from Initialize to the state report (>= 0)
  float loadDelay = 0.5f;      // from a load request to its answer (>= 0)
  float rewardSeconds = 5.f;   // a rewarded advertisement must stay up this long (> 0)
  bool fill = true;            // false: every load fails with kSimNoFill
};

// A simulated network; throws std::invalid_argument for a negative or non-finite time.
// Registers itself with the engine for the frame's input step: create and destroy it
// on the main thread, outside Engine::Frame.
std::unique_ptr<AdsSdk> CreateSimAdsSdk(const SimAdsConfig& config = {});
// The SDK that is not there: false to every query, nothing for every request.
std::unique_ptr<AdsSdk> CreateOffAdsSdk();
// The backend of that name ("off", "sim", "sim-nofill"), or nullptr for any other name.
std::unique_ptr<AdsSdk> CreateAdsSdk(std::string_view name);

// Installs the SDK AdvertisingSdk() answers with (nullptr: the `off` one); returns the
// previous one. Main thread, outside Engine::Frame.
std::unique_ptr<AdsSdk> InstallAdsSdk(std::unique_ptr<AdsSdk> sdk);

// For tests: installs `sdk` for this scope and puts the previous one back at its end.
class ScopedAdsSdk {
 public:
  explicit ScopedAdsSdk(std::unique_ptr<AdsSdk> sdk) : previous_(InstallAdsSdk(std::move(sdk))) {}
  ~ScopedAdsSdk() { InstallAdsSdk(std::move(previous_)); }
  ScopedAdsSdk(const ScopedAdsSdk&) = delete;
  ScopedAdsSdk& operator=(const ScopedAdsSdk&) = delete;

 private:
  std::unique_ptr<AdsSdk> previous_;
};

}  // namespace pl
