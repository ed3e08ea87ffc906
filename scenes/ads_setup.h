// Advertising set-up of a run: the SDK backend chosen on the command line and the ad
// service object that the start-up scene creates.
#pragma once

#include "ads/quorvex_sdk.h"

#include <string_view>

namespace pl::scenes {

// Installs the advertising backend `name` ("off", "sim" or "sim-nofill") for the rest of
// the run; any other name installs "off" with a warning line. Main thread, before the
// first scene loads (outside a frame).
void InstallAdsBackend(std::string_view name);

// Creates the root object "QuorvexSDK" with the ad service, its environment and pause
// taken from data/build_settings.json. When a service already lives, the new copy
// initialises the SDK once more and removes itself at the end of the frame. Throws
// pl::DataFileError for a malformed settings file.
game::QuorvexSDK& CreateAdService();

}  // namespace pl::scenes
