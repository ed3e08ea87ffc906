// The render showcase scene drawn in a window: a football ground under a sky.
#include "gl_fixture.h"

#include "scenes/scene_registry.h"

#include <set>

using namespace pl;
using namespace pl::testing;

namespace {

class ShowcaseTest : public GlRenderTest {
 protected:
  static void SetUpTestSuite() { OpenWindow(640, 360); }
};

TEST_F(ShowcaseTest, GroundUnderSkyWithFewDrawCalls) {
  ASSERT_TRUE(SceneManager::Exists(scenes::kShowcaseScene));
  SceneManager::LoadScene(scenes::kShowcaseScene);
  Engine::Get().Frame(1.f / 60.f);  // the scene is built at the end of this frame
  Shoot("showcase");

  // Sky across the top edge, grass across the bottom edge.
  for (int x : {w_ / 10, w_ / 2, 9 * w_ / 10}) {
    const Rgb sky = At(x, 2), grass = At(x, h_ - 3);
    EXPECT_GT(sky.b, sky.r + 40) << "sky at x " << x;
    EXPECT_GT(grass.g, grass.r + 40) << "grass at x " << x;
    EXPECT_GT(grass.g, grass.b + 40) << "grass at x " << x;
  }
  // A busy picture (crowd, boards, kits), not a few flat areas.
  std::set<int> colours;
  for (int y = 0; y < h_; y += 4)
    for (int x = 0; x < w_; x += 4) {
      const Rgb p = At(x, y);
      colours.insert((p.r / 16) << 8 | (p.g / 16) << 4 | (p.b / 16));
    }
  EXPECT_GT(colours.size(), 200u);
  const RenderStats& st = RenderStats::LastFrame();
  EXPECT_LT(st.batches, 100);
  EXPECT_GT(st.instancedBatches, 5);
  EXPECT_GT(st.triangles, 10000);
}

}  // namespace
