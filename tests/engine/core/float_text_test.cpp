// The printf-based float text must spell every value exactly as std::to_chars does, so
// that targets without a float to_chars write the same log lines.
#include "platform/float_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace {

std::string toChars(float v) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

TEST(FloatTextTest, PortableFormMatchesToCharsOnChosenValues) {
  const float values[] = {0.f, -0.f, 1.f, -1.f, 0.75f, -12.5f, 0.1f, 0.05f, 1e-7f, 123456.f, 1234567.f,
                          1e7f, 1.5e10f, 3.4028235e38f, 1.17549435e-38f, 1e-45f, 100.f, 1e20f,
                          16777216.f, 9.99999e-5f, 0.3333333f, 2.f / 3.f, 59.999996f, 1e-4f,
                          std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
  for (float v : values) EXPECT_EQ(pl::detail::FloatTextPortable(v), toChars(v)) << v;
}

TEST(FloatTextTest, PortableFormMatchesToCharsOnRandomBitPatterns) {
  std::mt19937 rng(7);
  int checked = 0;
  while (checked < 20000) {
    const std::uint32_t bits = rng();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    if (std::isnan(v)) continue;
    ASSERT_EQ(pl::detail::FloatTextPortable(v), toChars(v)) << bits;
    ++checked;
  }
  // Values of the size the game logs (distances, speeds, times).
  std::uniform_real_distribution<float> game(-200.f, 200.f);
  for (int i = 0; i < 20000; ++i) {
    const float v = game(rng);
    ASSERT_EQ(pl::detail::FloatTextPortable(v), toChars(v)) << v;
  }
}

TEST(FloatTextTest, FloatTextIsTheShortestRoundTrip) {
  EXPECT_EQ(pl::FloatText(0.75f), "0.75");
  EXPECT_EQ(pl::FloatText(3.f), "3");
  EXPECT_EQ(pl::FloatText(1e20f), "1e+20");
}

// Reading: the strtof-based form stops where from_chars stops and reads the same value,
// or fails where it fails.
TEST(FloatTextTest, PortableReadMatchesFromChars) {
  const char* texts[] = {"0.75", "-12.5)", "1e+20,", "3", "-0", ".5", "1e", "1e-7 ", "59.999996",
                         "+1", " 1", "x", "", "-", "0x1p3", "inf", "-nan", "1e50", "1e-50",
                         "1.17549435e-38", "12,5", "7.25.3"};
  for (const char* t : texts) {
    const char* end = t + std::strlen(t);
    float a = -99, b = -99;
    const auto r = std::from_chars(t, end, a);
    const char* want = r.ec == std::errc() ? r.ptr : nullptr;
    const char* got = pl::detail::ReadFloatPortable(t, end, &b);
    EXPECT_EQ(got, want) << '"' << t << '"';
    if (want && got) {
      EXPECT_TRUE(std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b))) << t;
    }
  }
}

}  // namespace
