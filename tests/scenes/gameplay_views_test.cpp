// What the player sees in the real gameplay scene. Every view of a played match, from the
// intro to the victory, stands inside the stadium: never past the stands' front unless
// above their roof. And the moment play stops for the user: seen from each of the
// holder's cameras (far, mid and close) the ball is in plain view, with nothing drawn
// between the eye and any point of its outline; its touch target is at least a
// fingertip wide (48 px) on a 720p screen and a phone's, held either way; the holder's own
// shirt number does not float between the camera and the goal; in training the hand hint
// sits beside the ball and points at it. At the touch moment of every kind of level, on
// each of those screens, the ball, the holder, the goal mouth and the keeper are on the
// screen together, and a swipe as far as it goes either way keeps the ball and the holder
// there.
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/render_registry.h"
#include "engine/render/render_system.h"
#include "base/pitch_geometry.h"
#include "content/core/meshes.h"
#include "content/rig/rig.h"
#include "match/game_manager.h"
#include "match/replay/match_replay.h"
#include "match/replay/replay_buffer.h"
#include "match/replay/replay_recorder.h"
#include "match/players/goalkeeper.h"
#include "match/players/team_player.h"
#include "platform/cameras.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "tests/support/headless_game.h"
#include "tests/support/headless_script.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace game::testing {
namespace {

using namespace pl;

constexpr float kBallRadius = 0.22f;
constexpr float kFingertipPx = 48.f;

// Landscape and upright: a 720p screen and a phone's.
constexpr std::pair<int, int> kScreens[] = {{1280, 720}, {844, 390}, {720, 1280}, {390, 844}};

// Where the segment from `from` to `to` first passes through a triangle of the mesh, as a
// share of its length, or a value above 1 when it passes none (Möller–Trumbore).
float FirstHit(const std::vector<Vector3>& world, const std::vector<std::uint32_t>& idx, Vector3 from, Vector3 to) {
  const Vector3 d = to - from;
  float best = 2.f;
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
    const Vector3 a = world[idx[i]], b = world[idx[i + 1]], c = world[idx[i + 2]];
    const Vector3 e1 = b - a, e2 = c - a;
    const Vector3 p = glm::cross(d, e2);
    const float det = glm::dot(e1, p);
    if (std::fabs(det) < 1e-9f) continue;
    const float inv = 1.f / det;
    const Vector3 s = from - a;
    const float u = glm::dot(s, p) * inv;
    if (u < 0.f || u > 1.f) continue;
    const Vector3 q = glm::cross(s, e1);
    const float v = glm::dot(d, q) * inv;
    if (v < 0.f || u + v > 1.f) continue;
    const float t = glm::dot(e2, q) * inv;
    if (t > 0.f && t < best) best = t;
  }
  return best;
}

bool Under(const Transform& t, const GameObject& ancestor) {
  for (const Transform* p = &t; p; p = p->parent())
    if (&p->gameObject() == &ancestor) return true;
  return false;
}

class GameplayViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game_.Start();
  }
  void TearDown() override {
    game_.Stop();
  }

  // Plays the script (its set-up lines first) headless; `afterFrame` runs after each frame.
  static void Play(const char* text, const std::function<void()>& afterFrame = {}) {
    pl::testing::PlayScript(text, afterFrame);
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(1.f / 60.f);
  }

  // Points of the ball's outline (and its centre) seen from `eye`, on the sphere just
  // inside its rim, that something drawn hides: each named with what hides it.
  static std::vector<std::string> HiddenPoints(Vector3 eye) {
    const GameObject& ball = *GameManager::instance->football;
    const Vector3 c = ball.transform().position();
    const Vector3 view = glm::normalize(c - eye);
    const Vector3 right = glm::normalize(glm::cross(Math::Up, view));
    const Vector3 up = glm::cross(view, right);
    std::vector<std::pair<std::string, Vector3>> points{{"centre", c - view * kBallRadius}};
    for (int k = 0; k < 8; ++k) {
      const float a = static_cast<float>(k) * 45.f * Math::Deg2Rad;
      points.push_back({"rim " + std::to_string(k * 45), c + (right * std::cos(a) + up * std::sin(a)) * (0.85f * kBallRadius)});
    }
    std::vector<std::string> hidden;
    std::vector<Vector3> world;
    for (const Ref<MeshRenderer>& ref : render::RenderRegistry::Get().meshRenderers) {
      const MeshRenderer* r = ref.get();
      if (!r || !r->enabled() || !r->gameObject().activeInHierarchy() || !r->mesh || !r->sharedMaterial()) continue;
      if (Under(r->transform(), ball)) continue;
      const Matrix4 m = r->transform().localToWorldMatrix();
      world.clear();
      for (const Vector3& p : r->mesh->positions) world.push_back(Vector3(m * Vector4(p, 1.f)));
      for (const auto& [name, p] : points)
        if (FirstHit(world, r->mesh->indices, eye, p) < 0.999f) hidden.push_back(name + " by " + r->gameObject().name);
    }
    return hidden;
  }

  // What of the named world points `cam` (the main camera unless named) does not show on
  // the screen.
  static std::vector<std::string> OffScreen(const std::vector<std::pair<std::string, Vector3>>& points,
                                            const Camera* cam = nullptr) {
    if (!cam) cam = Camera::main();
    const float w = static_cast<float>(cam->pixelWidth()), h = static_cast<float>(cam->pixelHeight());
    std::vector<std::string> off;
    for (const auto& [name, p] : points) {
      const Vector3 s = cam->WorldToScreenPoint(p);
      if (!(s.z > 0.f && s.x >= 0.f && s.x <= w && s.y >= 0.f && s.y <= h))
        off.push_back(name + " at " + std::to_string(std::lround(s.x)) + " " + std::to_string(std::lround(s.y)));
    }
    return off;
  }

  // Half the on-screen width in pixels of the touch target around the ball.
  static float TouchRadiusPx() {
    const GameManager& gm = *GameManager::instance;
    const Camera& cam = *Camera::main();
    const Vector3 c = gm.footballHitTrigger->transform().position();
    const float radius = gm.footballHitTrigger->GetComponent<SphereCollider>()->radius();
    const Vector3 side = glm::normalize(glm::cross(Math::Up, c - cam.transform().position()));
    const Vector3 a = cam.WorldToScreenPoint(c), b = cam.WorldToScreenPoint(c + side * radius);
    return std::hypot(a.x - b.x, a.y - b.y);
  }

  // Checks the touch moment from each of the holder's three cameras, landscape and portrait.
  static void CheckEveryView() {
    GameManager& gm = *GameManager::instance;
    ASSERT_TRUE(gm.footballHitTrigger->activeSelf()) << "not the touch moment";
    TeamPlayer* holder = gm.CrntPlayerWithBall ? gm.CrntPlayerWithBall->GetComponent<TeamPlayer>() : nullptr;
    ASSERT_NE(holder, nullptr);
    // His number shows on no one while the user aims from behind him.
    EXPECT_FALSE(holder->playerName_Text->enabled() && holder->playerName_Text->gameObject().activeInHierarchy() &&
                 !holder->playerName_Text->text.empty());
    const struct {
      const char* name;
      Ref<VirtualCamera> cam;
    } views[] = {{"far", holder->farPlayerCam}, {"mid", holder->midPlayerCam}, {"close", holder->closePlayerCam}};
    for (const auto& v : views) {
      SCOPED_TRACE(v.name);
      for (const auto& v2 : views) v2.cam->gameObject().SetActive(false);
      v.cam->gameObject().SetActive(true);
      for (const auto& [w, h] : kScreens) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        InputFeed::SetScreenSize(w, h);
        Frames(40);  // past the camera blend; play stays frozen
        ASSERT_TRUE(gm.footballHitTrigger->activeSelf());
        EXPECT_EQ(HiddenPoints(Camera::main()->transform().position()), std::vector<std::string>{});
        EXPECT_GE(2.f * TouchRadiusPx(), kFingertipPx);
      }
    }
    InputFeed::SetScreenSize(1280, 720);
  }

  pl::testing::HeadlessGame game_;
  ScopedPrefsStore prefs_;
};

TEST_F(GameplayViewsTest, NoViewOfAMatchIsInTheStands) {
  // The stands' front and the top of their roof (the highest thing in the stadium).
  const content::GroundLayout ground;
  const float frontX = ground.halfWidth + ground.standGapSide, frontZ = ground.halfLength + ground.standGapEnd;
  constexpr float kAboveRoof = 36.f;
  int frames = 0, wrong = 0;
  std::string first;
  // A match with its intro, played by the bot through goals, saves, misses and the
  // result, with the ball camera following every kick.
  Play(R"(seed 11
pref int match 1
pref int showTimeLine 1
scene 2
autoplay 150
)",
       [&] {
         const CameraBrain* brain = CameraBrain::main();
         if (!brain || !brain->liveCamera()) return;
         ++frames;
         const Vector3 p = brain->output().position;
         const bool pastFront = std::fabs(p.x) > frontX || std::fabs(p.z) > frontZ;
         if (pastFront && p.y - ground.surfaceY < kAboveRoof && wrong++ == 0)
           first = brain->liveCamera()->gameObject().name + " at " + std::to_string(p.x) + " " + std::to_string(p.y) + " " +
                   std::to_string(p.z);
       });
  EXPECT_GT(frames, 60 * 60);
  EXPECT_EQ(wrong, 0) << "first: " << first;
}

TEST_F(GameplayViewsTest, InAMatchTheBallIsInPlainViewInEveryCamera) {
  Play(R"(seed 3
pref int match 1
pref int showTimeLine 0
scene 2
until "player far cam" 20
wait 0.5
)");
  CheckEveryView();
}

TEST_F(GameplayViewsTest, InTrainingTheBallIsInPlainViewAndTheHintPointsAtIt) {
  Play(R"(seed 3
pref int match 0
scene 2
until "PLayer leg touched :  training0 trainer1" 8
wait 1.5
)");
  // The hint: shown a second after play stopped, beside the ball on the pitch, close
  // enough to read as pointing at it.
  const GameObject* hint = GameObject::Find("training0 hand1");
  ASSERT_NE(hint, nullptr);
  const Vector3 ball = GameManager::instance->football->transform().position();
  const Vector3 h = hint->transform().position();
  EXPECT_LT(std::hypot(h.x - ball.x, h.z - ball.z), 2.f);
  // It points left (☜), so it stands to the ball's right as the camera sees it, level
  // with it.
  const Camera& cam = *Camera::main();
  const Vector3 hs = cam.WorldToScreenPoint(h), bs = cam.WorldToScreenPoint(ball);
  EXPECT_GT(hs.x, bs.x);
  EXPECT_LT(std::fabs(hs.y - bs.y), 30.f);
  CheckEveryView();
}

// The goal replay of a training goal, watched on a 720p screen and a phone's held
// upright: in every frame of each of its shots the ball is on the screen, and the goal's
// posts from foot to bar with it while the shot looks on from the side or from behind the
// shooter. On the 16:9 screen the side-on shot, framed for it, may leave the post nearer
// the camera just past the edge as the ball is struck; upright the whole mouth shows.
// (Behind the goal the camera stands inside the net's width: the net frames the picture.)
TEST_F(GameplayViewsTest, EveryReplayShotShowsTheBallAndTheGoal) {
  Play(R"(seed 3
pref int match 0
pref int trainingLvlNum 2
scene 2
until "PLayer leg touched :  training2 trainer1" 5
wait 0.5
down ball
move pitch 6.8 108 0.3
up
until "total goal : 3   crnt goal num : 1" 6
wait 0.5
)");
  MatchReplay& replay = *MatchReplay::instance;
  const Vector3 goal = replay.goal->transform().position();
  constexpr float kPost = pitch::kGoalMouthWidth * 0.5f, kBar = pitch::kGoalMouthHeight;
  // The side-on camera stands on the touchline at +x: the left post is the far one.
  const std::vector<std::pair<std::string, Vector3>> farPost{
      {"left post's foot", goal + Vector3(-kPost, 0, 0)},
      {"bar's left end", goal + Vector3(-kPost, kBar, 0)},
  };
  std::vector<std::pair<std::string, Vector3>> posts = farPost;
  posts.insert(posts.end(), {{"right post's foot", goal + Vector3(kPost, 0, 0)},
                             {"bar's right end", goal + Vector3(kPost, kBar, 0)}});
  const struct {
    int w, h;
    const std::vector<std::pair<std::string, Vector3>>& sideOn;
  } screens[] = {{1280, 720, farPost}, {720, 1280, posts}, {390, 844, posts}};
  for (const auto& [w, h, sideOn] : screens) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    InputFeed::SetScreenSize(w, h);
    replay.watchReplayFunc();
    ASSERT_TRUE(replay.playing());
    std::set<ReplayCamera> shown, failed;
    for (int i = 0; i < 60 * 10 && replay.playing(); ++i) {
      Frames(1);
      if (!replay.playing()) break;
      const float t = replay.replayTime();
      const ReplayCamera shot = replay.plan()->CameraAt(t);
      SCOPED_TRACE(std::string(ReplayCameraName(shot)) + " at " + std::to_string(t));
      const ReplayBuffer& b = replay.recorder->buffer();
      const FrameBlend f = b.Find(t);
      std::vector<std::pair<std::string, Vector3>> points{{"ball", Math::Lerp(b.header(f.a).ball, b.header(f.b).ball, f.u)}};
      if (shot == ReplayCamera::BehindShooter) points.insert(points.end(), posts.begin(), posts.end());
      if (shot == ReplayCamera::SideOn) points.insert(points.end(), sideOn.begin(), sideOn.end());
      const std::vector<std::string> off = OffScreen(points, replay.replayCamera.get());
      shown.insert(shot);
      if (!off.empty() && failed.insert(shot).second) ADD_FAILURE() << ::testing::PrintToString(off);  // once a shot
    }
    EXPECT_FALSE(replay.playing());
    EXPECT_EQ(shown.size(), 3u) << "every shot plays";
  }
  InputFeed::SetScreenSize(1280, 720);
}

// A level played to its first touch moment: the preferences that choose it (as the level
// list writes them, without the intro) and the holder's camera line.
struct TouchMoment {
  const char* name;
  const char* script;
};

class TouchMomentViewTest : public GameplayViewsTest, public ::testing::WithParamInterface<TouchMoment> {};

TEST_P(TouchMomentViewTest, GoalMouthAndBallOnScreenAtTheTouchMoment) {
  Play(GetParam().script);
  GameManager& gm = *GameManager::instance;
  ASSERT_TRUE(gm.footballHitTrigger->activeSelf()) << "not the touch moment";
  ASSERT_TRUE(gm.CrntPlayerWithBall && goalkeeper::instance);
  const Vector3 holder = gm.CrntPlayerWithBall->transform().position();
  const Vector3 goal = gm.Goal->transform().position();
  const Vector3 keeper = goalkeeper::instance->transform().position();
  constexpr float kPost = pitch::kGoalMouthWidth * 0.5f, kBar = pitch::kGoalMouthHeight;
  const std::vector<std::pair<std::string, Vector3>> always{
      {"ball", gm.football->transform().position()},
      {"holder's boots", holder},
      {"holder's head", holder + Vector3(0, rig::kHeight, 0)},
  };
  std::vector<std::pair<std::string, Vector3>> everything = always;
  everything.insert(everything.end(), {
                                          {"left post's foot", goal + Vector3(-kPost, 0, 0)},
                                          {"right post's foot", goal + Vector3(kPost, 0, 0)},
                                          {"bar's left end", goal + Vector3(-kPost, kBar, 0)},
                                          {"bar's right end", goal + Vector3(kPost, kBar, 0)},
                                          {"keeper's boots", keeper},
                                          {"keeper's head", keeper + Vector3(0, rig::kHeight, 0)},
                                      });
  // The camera, however it frames the moment, stands on this side of the stands' front.
  const content::GroundLayout ground;
  const auto inStadium = [&] {
    const Vector3 p = Camera::main()->transform().position();
    return std::fabs(p.x) < ground.halfWidth + ground.standGapSide && std::fabs(p.z) < ground.halfLength + ground.standGapEnd;
  };
  OrbitalAxis& orbit = gm.virtualCam->orbit;
  for (const auto& [w, h] : kScreens) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    InputFeed::SetScreenSize(w, h);
    orbit.value = 0.f;
    Frames(2);
    EXPECT_EQ(OffScreen(everything), std::vector<std::string>{});
    EXPECT_TRUE(inStadium());
    // Looking around never loses the ball and the holder; at the swipe's limits, where
    // the camera is clear of his body, the ball is in plain view and a fingertip wide.
    for (const float turn : {orbit.minValue, orbit.minValue * 0.5f, orbit.maxValue * 0.5f, orbit.maxValue}) {
      SCOPED_TRACE("swiped " + std::to_string(std::lround(turn)) + " degrees");
      orbit.value = turn;
      Frames(2);
      EXPECT_EQ(OffScreen(always), std::vector<std::string>{});
      EXPECT_TRUE(inStadium());
      if (turn != orbit.minValue && turn != orbit.maxValue) continue;
      EXPECT_EQ(HiddenPoints(Camera::main()->transform().position()), std::vector<std::string>{});
      EXPECT_GE(2.f * TouchRadiusPx(), kFingertipPx);
    }
  }
  orbit.value = 0.f;
  InputFeed::SetScreenSize(1280, 720);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, TouchMomentViewTest,
    ::testing::Values(
        TouchMoment{"Training1", "seed 3\npref int match 0\npref int lvlNum 0\npref int trainingLvlNum 0\nscene 2\n"
                                 "until \"player mid cam\" 20\nwait 0.5\n"},
        TouchMoment{"Training2", "seed 3\npref int match 0\npref int lvlNum 1\npref int trainingLvlNum 1\nscene 2\n"
                                 "until \"player mid cam\" 20\nwait 0.5\n"},
        TouchMoment{"Penalty", "seed 3\npref int match 1\npref int lvlNum 2\npref int showTimeLine 0\n"
                               "pref int shortmatch 1\npref int tShortLvlNum 0\nscene 2\nuntil \"player mid cam\" 20\nwait 0.5\n"},
        TouchMoment{"Match", "seed 3\npref int match 1\npref int lvlNum 4\npref int showTimeLine 0\n"
                             "pref int shortmatch 0\nscene 2\nuntil \"player far cam\" 30\nwait 0.5\n"},
        TouchMoment{"FreeKick", "seed 3\npref int match 1\npref int lvlNum 6\npref int showTimeLine 0\n"
                                "pref int shortmatch 1\npref int tShortLvlNum 1\nscene 2\nuntil \"player mid cam\" 20\nwait 0.5\n"},
        TouchMoment{"Byline", "seed 3\npref int match 1\npref int lvlNum 19\npref int showTimeLine 0\n"
                              "pref int shortmatch 1\npref int tShortLvlNum 3\nscene 2\nuntil \" cam\" 20\nwait 0.5\n"}),
    [](const ::testing::TestParamInfo<TouchMoment>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::testing
