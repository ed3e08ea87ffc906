// Synthesized sounds: format, range, lengths, the shapes they promise, seamless music
// loops, determinism and safety on several threads.
#include "content/core/sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <set>
#include <utility>
#include <vector>

namespace pl::content {
namespace {

class SoundsTest : public ::testing::Test {
 protected:
  // The sounds are generated once for the whole suite and then just read, so the tests can share
  // them through all_.
  static void SetUpTestSuite() { all_ = new std::vector<SoundData>(AllSounds()); }
  static void TearDownTestSuite() {
    delete all_;
    all_ = nullptr;
  }
  // The reference points into all_ and holds until the suite is torn down. An unknown name throws,
  // which fails the test that asked.
  static const SoundData& Named(const std::string& name) {
    for (const SoundData& s : *all_)
      if (s.name == name) return s;
    throw std::runtime_error("no sound " + name);
  }
  static std::vector<SoundData>* all_;
};
std::vector<SoundData>* SoundsTest::all_ = nullptr;

// Root mean square over a window given in seconds. The end is cut to the sample count, and an
// empty window gives 0 because the divisor is at least 1. Samples 0.3 and 0.4 give sqrt(0.25 / 2),
// about 0.35.
float Rms(const SoundData& s, float from, float to) {
  const int a = static_cast<int>(from * s.sampleRate), b = std::min<int>(static_cast<int>(to * s.sampleRate),
                                                                          static_cast<int>(s.samples.size()));
  double sum = 0;
  for (int i = a; i < b; ++i) sum += s.samples[i] * s.samples[i];
  return static_cast<float>(std::sqrt(sum / std::max(1, b - a)));
}

TEST_F(SoundsTest, AreMono44kWithinRangeAudibleAndOfTheirLength) {
  struct Expect {
    const char* name;
    float seconds;
  };
  const Expect expected[] = {{"kick", 0.25f},  {"ballLand", 0.22f},  {"goalCheer", 3.2f},
                             {"finish", 1.7f}, {"fail", 1.4f},       {"click", 0.04f}, {"save", 0.9f},
                             {"menuMusic", 9.6f}, {"trainingMusic", 8.0f}, {"tournamentMusic", 15.0f}};
  ASSERT_EQ(all_->size(), std::size(expected));
  for (std::size_t i = 0; i < all_->size(); ++i) {
    const SoundData& s = (*all_)[i];
    SCOPED_TRACE(s.name);
    EXPECT_EQ(s.name, expected[i].name);  // AllSounds keeps the declared order
    EXPECT_EQ(s.sampleRate, kSoundSampleRate);
    EXPECT_EQ(s.channels, 1);
    EXPECT_NEAR(s.length(), expected[i].seconds, 1.0f / kSoundSampleRate);
    float peak = 0;
    for (float v : s.samples) {
      ASSERT_TRUE(std::isfinite(v));
      ASSERT_LE(std::abs(v), 1.0f);
      peak = std::max(peak, std::abs(v));
    }
    EXPECT_GT(peak, 0.3f);
    EXPECT_LT(peak, 0.95f);  // headroom for mixing
  }
}

TEST_F(SoundsTest, OneShotsStartAndEndInSilence) {
  for (const char* name : {"kick", "ballLand", "goalCheer", "finish", "fail", "click", "save"}) {
    const SoundData& s = Named(name);
    EXPECT_LT(std::abs(s.samples.front()), 0.02f) << name;
    EXPECT_LT(std::abs(s.samples.back()), 0.02f) << name;
  }
}

TEST_F(SoundsTest, TheCheerSwellsThenDiesAwayAndTheHitsAreFrontLoaded) {
  const SoundData& cheer = Named("goalCheer");
  EXPECT_LT(Rms(cheer, 0, 0.3f) * 2, Rms(cheer, 1.0f, 2.0f));
  EXPECT_LT(Rms(cheer, 3.0f, 3.2f) * 3, Rms(cheer, 1.0f, 2.0f));
  for (const char* name : {"kick", "ballLand", "click", "save"}) {
    const SoundData& s = Named(name);
    const float len = s.length();
    EXPECT_GT(Rms(s, 0, len * 0.3f), 4 * Rms(s, len * 0.7f, len)) << name;
  }
}

// A scene holds its music and its rarer sounds by outline until they are heard: the
// outline must be the sound's own name and exact length, or a source would end or loop
// it at the wrong moment.
TEST_F(SoundsTest, OutlinesMatchTheSoundsMade) {
  for (const ClipOutline& outline :
       {TrainingMusicOutline(), TournamentMusicOutline(), GoalCheerOutline(), FinishJingleOutline()}) {
    SCOPED_TRACE(outline.name);
    EXPECT_EQ(outline.seconds, Named(outline.name).length());
  }
}

// Music made a few notes at a time, as a scene's preparation steps make it, is the same
// loop to the sample as the one made in one go.
TEST_F(SoundsTest, MusicMadeInPartsIsTheSameLoop) {
  for (const auto& [music, name] : {std::pair{Music::Menu, "menuMusic"}, std::pair{Music::Training, "trainingMusic"},
                                    std::pair{Music::Tournament, "tournamentMusic"}}) {
    SCOPED_TRACE(name);
    MusicSynthesis parts(music);
    int calls = 1;
    while (!parts.Advance(7)) ++calls;
    EXPECT_EQ(calls, static_cast<int>((parts.noteCount() + 6) / 7));
    const SoundData made = parts.Finish();
    EXPECT_EQ(made.name, name);
    EXPECT_EQ(made.samples, Named(name).samples);
  }
}

// Wrapping from the last sample to the first is as smooth as the music inside the loop:
// neither the step nor the change of slope across the seam stands out.
TEST_F(SoundsTest, MusicLoopsRunOnSeamlessly) {
  for (const char* name : {"menuMusic", "trainingMusic", "tournamentMusic"}) {
    SCOPED_TRACE(name);
    const std::vector<float>& s = Named(name).samples;
    const std::size_t n = s.size();
    std::vector<float> steps, bends;
    for (std::size_t i = 1; i + 1 < n; ++i) {
      steps.push_back(std::abs(s[i + 1] - s[i]));
      bends.push_back(std::abs(s[i + 1] - 2 * s[i] + s[i - 1]));
    }
    auto percentile = [](std::vector<float> v, double p) {
      std::nth_element(v.begin(), v.begin() + static_cast<long>(p * v.size()), v.end());
      return v[static_cast<std::size_t>(p * v.size())];
    };
    const float seamStep = std::abs(s[0] - s[n - 1]);
    const float seamBend = std::abs(s[0] - 2 * s[n - 1] + s[n - 2]);
    EXPECT_LE(seamStep, percentile(steps, 0.99));
    EXPECT_LE(seamBend, percentile(bends, 0.99));
    // The loop is not silent near its seam either (it carries its tails over).
    EXPECT_GT(Rms(Named(name), 0, 0.5f), 0.02f);
  }
}

TEST_F(SoundsTest, SeamCheckNoticesACutThatDoesNotLoop) {
  // A sine cut at a quarter period jumps from its peak back to zero.
  std::vector<float> s(1000);
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = std::sin(2 * 3.14159265f * (i + 250.0f) / 1000.0f * 10.25f);
  float maxStep = 0;
  for (std::size_t i = 0; i + 1 < s.size(); ++i) maxStep = std::max(maxStep, std::abs(s[i + 1] - s[i]));
  EXPECT_GT(std::abs(s[0] - s.back()), 5 * maxStep);
}

TEST_F(SoundsTest, AreDeterministicAndSafeToGenerateOnManyThreads) {
  std::vector<std::future<std::vector<SoundData>>> runs;
  for (int i = 0; i < 3; ++i) runs.push_back(std::async(std::launch::async, [] { return AllSounds(); }));
  for (auto& r : runs) {
    const std::vector<SoundData> again = r.get();
    ASSERT_EQ(again.size(), all_->size());
    for (std::size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i].samples, (*all_)[i].samples) << again[i].name;
  }
  std::set<std::string> names;
  for (const SoundData& s : *all_) names.insert(s.name);
  EXPECT_EQ(names.size(), all_->size());
}

}  // namespace
}  // namespace pl::content
