// Texture generators: sizes, seamless tiling, the look each one promises, determinism
// and safety when generated on several threads at once.
#include "content/core/textures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace pl::content {
namespace {

float Luma(const ImageData& img, int x, int y) {
  const std::uint8_t* p = img.pixel(x, y);
  return (0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2]) / 255.0f;
}

// Mean absolute difference over RGBA between column a and column b.
float ColumnDiff(const ImageData& img, int a, int b) {
  double sum = 0;
  for (int y = 0; y < img.height; ++y)
    for (int c = 0; c < 4; ++c) sum += std::abs(img.pixel(a, y)[c] - img.pixel(b, y)[c]);
  return static_cast<float>(sum / (img.height * 4.0 * 255.0));
}

float RowDiff(const ImageData& img, int a, int b) {
  double sum = 0;
  for (int x = 0; x < img.width; ++x)
    for (int c = 0; c < 4; ++c) sum += std::abs(img.pixel(x, a)[c] - img.pixel(x, b)[c]);
  return static_cast<float>(sum / (img.width * 4.0 * 255.0));
}

// The step across the wrap (last column to the first) is no larger than the steps
// between neighbouring columns inside the picture, as a continuation would be: never
// above the largest inner step, and for pictures without hard edges (`soft`) near the
// typical one.
void ExpectSeamlessAcross(const ImageData& img, bool soft) {
  double inner = 0, worst = 0;
  for (int x = 0; x + 1 < img.width; ++x) {
    const double d = ColumnDiff(img, x, x + 1);
    inner += d;
    worst = std::max(worst, d);
  }
  inner /= img.width - 1;
  const float seam = ColumnDiff(img, img.width - 1, 0);
  EXPECT_LE(seam, worst + 0.01) << img.name;
  if (soft) {
    EXPECT_LE(seam, 1.6 * inner + 0.01) << img.name << ": mean inner step " << inner;
  }
}

void ExpectSeamlessDown(const ImageData& img, bool soft) {
  double inner = 0, worst = 0;
  for (int y = 0; y + 1 < img.height; ++y) {
    const double d = RowDiff(img, y, y + 1);
    inner += d;
    worst = std::max(worst, d);
  }
  inner /= img.height - 1;
  const float seam = RowDiff(img, img.height - 1, 0);
  EXPECT_LE(seam, worst + 0.01) << img.name;
  if (soft) {
    EXPECT_LE(seam, 1.6 * inner + 0.01) << img.name << ": mean inner step " << inner;
  }
}

struct Case {
  const char* name;
  std::function<ImageData()> make;
  int width, height;
  bool repeat, tilesAcross, tilesDown;
  bool hardEdges = false;  // panels or stripes with one-pixel edges
};

const Case kCases[] = {
    {"grass", [] { return GrassTexture(0); }, 256, 256, true, true, true},
    {"grass variant", [] { return GrassTexture(5, 128); }, 128, 128, true, true, true},
    {"ball", [] { return BallTexture(); }, 512, 256, true, true, false},
    {"net", [] { return NetTexture(); }, 64, 64, true, true, true},
    {"crowd", [] { return CrowdTexture(); }, 512, 256, true, true, true},
    {"boards", [] { return AdBoardTexture(); }, 1024, 64, true, true, false, true},
    {"sky", [] { return SkyTexture(); }, 8, 256, false, false, false},
    {"shadow", [] { return BlobShadowTexture(); }, 64, 64, false, false, false},
    {"plain kit", [] { return KitTexture(KitPreset(0)); }, 128, 128, true, true, true},
    {"striped kit", [] { return KitTexture(KitPreset(1)); }, 128, 128, true, true, true, true},
    {"hooped kit", [] { return KitTexture(KitPreset(2)); }, 128, 128, true, true, true},
};

TEST(TexturesTest, HaveTheirSizeSamplingAndTileWhereTheyRepeat) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const ImageData img = c.make();
    EXPECT_EQ(img.width, c.width);
    EXPECT_EQ(img.height, c.height);
    EXPECT_EQ(img.rgba.size(), static_cast<std::size_t>(c.width) * c.height * 4);
    EXPECT_EQ(img.repeat, c.repeat);
    EXPECT_FALSE(img.name.empty());
    if (c.tilesAcross) ExpectSeamlessAcross(img, !c.hardEdges);
    if (c.tilesDown) ExpectSeamlessDown(img, !c.hardEdges);
  }
}

TEST(TexturesTest, SeamCheckNoticesAPictureThatDoesNotTile) {
  // A left-to-right ramp jumps at the wrap; the check must see it.
  ImageData ramp(64, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 64; ++x) {
      std::uint8_t* p = ramp.pixel(x, y);
      p[0] = p[1] = p[2] = static_cast<std::uint8_t>(x * 4);
      p[3] = 255;
    }
  EXPECT_GT(ColumnDiff(ramp, 63, 0), 10 * ColumnDiff(ramp, 10, 11));
}

TEST(TexturesTest, SizesAreClampedIntoTheirRange) {
  EXPECT_EQ(GrassTexture(0, 100).width, 64);  // down to a power of two
  EXPECT_EQ(GrassTexture(0, 1).width, 16);
  EXPECT_EQ(BallTexture(10).height, 32);
  EXPECT_EQ(AdBoardTexture(100).width, 256);
  EXPECT_EQ(AdBoardTexture(100).height, 16);
  EXPECT_EQ(KitTexture({}, 1 << 20).width, 1024);
}

TEST(GrassTest, BandsAlternateDownTheRowsAndColourVariantsDiffer) {
  const ImageData g = GrassTexture(0);
  auto rowMean = [&](int y) {
    float s = 0;
    for (int x = 0; x < g.width; ++x) s += Luma(g, x, y);
    return s / g.width;
  };
  float light = 0, dark = 0;
  for (int y = 16; y < 112; ++y) light += rowMean(y);
  for (int y = 144; y < 240; ++y) dark += rowMean(y);
  EXPECT_GT(light / 96, dark / 96 * 1.1f);
  // Along a row the band does not change: columns differ only by noise.
  auto colMean = [&](int x) {
    float s = 0;
    for (int y = 0; y < g.height; ++y) s += Luma(g, x, y);
    return s / g.height;
  };
  EXPECT_NEAR(colMean(10), colMean(200), 0.03f);

  for (int i = 1; i < kPitchColourCount; ++i) EXPECT_NE(GrassTexture(i, 16).rgba, GrassTexture(0, 16).rgba) << i;
  EXPECT_EQ(GrassTexture(-3, 16).rgba, GrassTexture(0, 16).rgba);
  EXPECT_EQ(GrassTexture(kPitchColourCount, 16).rgba, GrassTexture(0, 16).rgba);
  EXPECT_EQ(PitchColour(99), PitchColour(0));
  EXPECT_GT(PitchColour(0).g, PitchColour(0).r);  // the classic one is green
}

TEST(BallTest, IsBlackAndWhiteWithPentagonsCoveringAQuarterOfTheSurface) {
  const ImageData b = BallTexture(256);
  double dark = 0, light = 0, total = 0;
  for (int y = 0; y < b.height; ++y) {
    const double area = std::sin((y + 0.5) / b.height * 3.14159265);  // rows near the poles cover less
    for (int x = 0; x < b.width; ++x) {
      const float l = Luma(b, x, y);
      dark += l < 0.2f ? area : 0;
      light += l > 0.8f ? area : 0;
      total += area;
    }
  }
  // Twelve spherical pentagons take about 27% of the sphere, less the seams.
  EXPECT_NEAR(dark / total, 0.25, 0.05);
  EXPECT_GT(light / total, 0.6);
}

TEST(NetTest, IsWhiteCordOverClearHoles) {
  const ImageData n = NetTexture(64);
  EXPECT_EQ(n.pixel(8, 8)[3], 0);     // the middle of a mesh hole
  EXPECT_GT(n.pixel(0, 8)[3], 200);   // on a cord
  EXPECT_GT(n.pixel(8, 8)[0], 240);   // transparent pixels stay white, so filtering keeps no dark fringe
}

TEST(ShadowAndSkyTest, ShadowFadesFromTheCentreAndSkyLightensTowardsTheHorizon) {
  const ImageData s = BlobShadowTexture(64);
  EXPECT_GT(s.pixel(32, 32)[3], 150);
  EXPECT_EQ(s.pixel(0, 0)[3], 0);
  EXPECT_EQ(s.pixel(0, 32)[3], 0);
  for (int x = 33; x < 63; ++x) ASSERT_LE(s.pixel(x, 32)[3], s.pixel(x - 1, 32)[3]);
  for (int x = 0; x < 64; ++x) ASSERT_EQ(s.pixel(x, 20)[0], 0);

  const ImageData sky = SkyTexture(128);
  for (int y = 1; y < 128; ++y) ASSERT_GE(Luma(sky, 0, y) + 1e-3f, Luma(sky, 0, y - 1));
  EXPECT_GT(sky.pixel(0, 0)[2], sky.pixel(0, 0)[0] + 80);  // blue at the zenith
}

TEST(KitsTest, PatternsRunTheRightWayAndUseBothColours) {
  auto spread = [](const ImageData& img, bool alongRow) {
    // Largest luma range along a line through the middle of the shirt.
    float lo = 1, hi = 0;
    for (int i = 0; i < img.width; ++i) {
      const float l = alongRow ? Luma(img, i, img.height / 2 + 3) : Luma(img, img.width / 2 + 3, i);
      lo = std::min(lo, l);
      hi = std::max(hi, l);
    }
    return hi - lo;
  };
  const KitStyle black{{0, 0, 0}, {1, 1, 1}, KitPattern::Stripes};
  const ImageData stripes = KitTexture(black), hoops = KitTexture({black.primary, black.secondary, KitPattern::Hoops});
  const ImageData plain = KitTexture({black.primary, black.secondary, KitPattern::Plain});
  EXPECT_GT(spread(stripes, true), 0.8f);  // across the shirt: black and white
  EXPECT_GT(spread(hoops, false), 0.8f);   // down the shirt
  EXPECT_LT(spread(hoops, true), 0.1f);
  EXPECT_LT(spread(plain, true), 0.1f);
  EXPECT_GT(Luma(plain, 64, 0), 0.8f);     // collar in the second colour
  EXPECT_LT(Luma(plain, 64, 64), 0.1f);
  for (int k = 0; k < kKitPresetCount; ++k)
    for (int j = k + 1; j < kKitPresetCount; ++j) EXPECT_FALSE(KitPreset(k).primary == KitPreset(j).primary);
}

TEST(BoardsTest, HaveDarkEdgesAndEachVariantItsOwnOrder) {
  const ImageData b = AdBoardTexture(1024, 0);
  for (int x = 0; x < b.width; x += 37) {
    EXPECT_LT(Luma(b, x, 0), 0.15f);
    EXPECT_LT(Luma(b, x, b.height - 1), 0.15f);
  }
  for (int v = 1; v < 4; ++v) EXPECT_NE(AdBoardTexture(512, v).rgba, AdBoardTexture(512, 0).rgba) << v;
  EXPECT_EQ(AdBoardTexture(512, 4).rgba, AdBoardTexture(512, 0).rgba);
}

TEST(TexturesTest, AreDeterministicAndSafeToGenerateOnManyThreads) {
  std::vector<std::function<ImageData()>> makers;
  for (const Case& c : kCases) makers.push_back(c.make);
  makers.push_back([] { return CrowdTexture(256, 128, 7); });
  std::vector<ImageData> serial;
  for (const auto& m : makers) serial.push_back(m());
  std::vector<std::future<ImageData>> parallel;
  for (int round = 0; round < 2; ++round)
    for (const auto& m : makers) parallel.push_back(std::async(std::launch::async, m));
  for (std::size_t i = 0; i < parallel.size(); ++i)
    EXPECT_EQ(parallel[i].get().rgba, serial[i % makers.size()].rgba) << "maker " << i % makers.size();
  EXPECT_NE(CrowdTexture(256, 128, 7).rgba, CrowdTexture(256, 128, 8).rgba);
}

}  // namespace
}  // namespace pl::content
