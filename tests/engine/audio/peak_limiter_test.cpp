// The output limiter: a quiet mix gets its level back (by the make-up gain), a loud one never passes
// -1 dBFS, and the gain comes back after a peak.
#include "engine/audio/peak_limiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace pl;

namespace {

// `frames` stereo frames of a 440 Hz sine at `amplitude` of full scale (mixed level).
std::vector<std::int16_t> Sine(std::size_t frames, float amplitude) {
  std::vector<std::int16_t> s(frames * 2);
  for (std::size_t f = 0; f < frames; ++f) {
    const float v = amplitude * std::sin(2.f * 3.14159265f * 440.f * static_cast<float>(f) / 44100.f);
    s[2 * f] = s[2 * f + 1] = static_cast<std::int16_t>(std::lround(v * 32767.f));
  }
  return s;
}

int Peak(const std::vector<std::int16_t>& s, std::size_t from = 0) {
  int p = 0;
  for (std::size_t i = from; i < s.size(); ++i) p = std::max(p, std::abs(static_cast<int>(s[i])));
  return p;
}

TEST(PeakLimiterTest, RestoresTheLevelOfAQuietMixAndHoldsALoudOneUnderTheCeiling) {
  const int ceiling = static_cast<int>(std::lround(PeakLimiter::kCeiling * 32767.f));
  struct Case {
    const char* name;
    float mixed;    // peak of the mix at half scale
    int expected;   // peak out
  };
  const Case cases[] = {
      {"quiet: level given back", 0.3f, static_cast<int>(std::lround(0.3f * PeakLimiter::kMakeUpGain * 32767.f))},
      {"loud: held at the ceiling", 0.6f, ceiling},
      {"two loud voices at once", 1.f, ceiling},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PeakLimiter limiter(44100);
    auto s = Sine(44100, c.mixed);
    limiter.Process(s.data(), s.size() / 2, 2);
    EXPECT_LE(Peak(s), ceiling);
    EXPECT_NEAR(Peak(s), c.expected, 2);
  }
}

TEST(PeakLimiterTest, TheGainComesBackAfterAPeak) {
  PeakLimiter limiter(44100, 0.05f);
  auto loud = Sine(4410, 1.f);
  limiter.Process(loud.data(), loud.size() / 2, 2);
  EXPECT_LT(limiter.gain(), 1.f);
  auto quiet = Sine(44100, 0.2f);
  limiter.Process(quiet.data(), quiet.size() / 2, 2);
  EXPECT_NEAR(limiter.gain(), PeakLimiter::kMakeUpGain, 0.01f);
  EXPECT_NEAR(Peak(quiet, quiet.size() / 2), std::lround(0.2f * PeakLimiter::kMakeUpGain * 32767.f), 2);  // the second half, recovered
}

}  // namespace
