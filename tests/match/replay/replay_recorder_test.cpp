// The replay recorder in a small gameplay scene: it starts when the ball is put in play,
// records the ball's and a player's parts once a frame of play into its ring (wrapping
// after fifteen seconds), stands still while the game is frozen, and allocates nothing
// per frame once started.
#include "bench/common/counting_allocator.h"
#include "tests/support/hub_fixture.h"
#include "match/replay/replay_recorder.h"
#include "base/tags.h"

// Under AddressSanitizer: the counting operator new pairs malloc with free, while the
// sanitizer's own variants (nothrow, aligned) are left in place; their mixing is expected.
extern "C" const char* __asan_default_options() { return "alloc_dealloc_mismatch=0"; }

namespace game::testing {
using namespace pl;
namespace {

class ReplayRecorderTest : public HubTest {};

TEST_F(ReplayRecorderTest, RecordsEveryFrameOfPlayIntoItsRingWithoutAllocating) {
  ball->ballMesh->gameObject().AddComponent<MeshRenderer>();
  GameObject& player = GameObject::Create("player");
  player.SetTag(game::tags::kPlayer);
  GameObject& chest = GameObject::Create("chest.mesh", &player.transform());
  chest.transform().SetLocalPosition({0, 2.f, 0});
  chest.AddComponent<MeshRenderer>();
  GameObject& holder = GameObject::Create("matchReplay");
  ReplayRecorder& rec = holder.AddComponent<ReplayRecorder>();

  Frames(5);
  EXPECT_FALSE(rec.tracking());  // the ball is not in play yet
  ASSERT_TRUE(pl::alloc::Counting());
  const long long atStart = pl::bench::Allocations();
  gm->hitBool = true;
  Frames(1);
  ASSERT_TRUE(rec.tracking());
  // The ring and the part lists had their room made when the recorder started, with the
  // scene: the ball put in play starts the recording without allocating.
  EXPECT_EQ(pl::bench::Allocations() - atStart, 0);
  ASSERT_EQ(rec.buffer().parts(), 2);  // the ball's mesh first, then the player's chest
  EXPECT_EQ(rec.buffer().count(), 1);

  // From here the test plays the recorder's step itself, after each frame, to count the
  // allocations of that step alone.
  rec.SetEnabled(false);
  const int frames = rec.buffer().capacity() + 100;
  long long allocations = 0;
  for (int i = 1; i <= frames; ++i) {
    player.transform().SetPosition({0.01f * static_cast<float>(i), kPitch, 0});
    Frames(1);
    const long long before = pl::bench::Allocations();
    rec.LateUpdate();
    allocations += pl::bench::Allocations() - before;
  }
  EXPECT_EQ(allocations, 0);
  const ReplayBuffer& b = rec.buffer();
  ASSERT_EQ(b.count(), b.capacity());
  EXPECT_NEAR(b.newestTime() - b.oldestTime(), ReplayRecorder::kSeconds - ReplayRecorder::kSamplePeriod, 1e-3f);
  EXPECT_NEAR(b.poses(b.count() - 1)[1].position.x, 0.01f * frames, 1e-4f);
  EXPECT_NEAR(b.poses(b.count() - 1)[1].position.y, kPitch + 2.f, 1e-4f);
  EXPECT_EQ(b.visible(b.count() - 1)[1], 1);

  // Frozen: nothing is recorded, and the recording carries on afterwards without a gap.
  const float newest = b.newestTime();
  Time::timeScale = 0.f;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    rec.LateUpdate();
  }
  EXPECT_FLOAT_EQ(b.newestTime(), newest);
  Time::timeScale = 1.f;
  Frames(1);
  rec.LateUpdate();
  EXPECT_NEAR(b.newestTime() - newest, ReplayRecorder::kSamplePeriod, 1e-4f);

  // A hidden part is recorded as hidden.
  chest.SetActive(false);
  Frames(1);
  rec.LateUpdate();
  EXPECT_EQ(b.visible(b.count() - 1)[1], 0);
  EXPECT_FALSE(rec.hasReplay());  // no outcome yet
}

}  // namespace
}  // namespace game::testing
