// The players' test fixture: the small match scene of match_hub.h, the game log of the
// test, and helpers that make team-mates and opponents from the real prefabs.
#pragma once

#include "tests/match/players/match_hub.h"
#include "tests/support/log_lines.h"

#include <gtest/gtest.h>

namespace game::testing {

// Heading in degrees that faces from `from` to `to` on the pitch.
inline float YawTowards(Vector3 from, Vector3 to) {
  return std::atan2(to.x - from.x, to.z - from.z) * Math::Rad2Deg;
}

class MatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    ResetHubStatics();
    Time::timeScale = 1.f;
    Random::InitState(7);
    SetLogEcho(false);
    SetLogObserver([this](std::string_view l) { log.lines.emplace_back(l); });
    hub = BuildHub(training);
  }
  void TearDown() override {
    Engine::Get().Reset();
    SetLogObserver(nullptr);
    SetLogEcho(true);
  }

  static void Frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(dt);
  }
  // Runs frames until `done` holds or `seconds` of frames have run; true when it held.
  template <class F>
  static bool RunUntil(F done, float seconds, float dt = 1.f / 60.f) {
    for (float t = 0; t < seconds; t += dt) {
      if (done()) return true;
      Engine::Get().Frame(dt);
    }
    return done();
  }

  TeamPlayer& Mate(const std::string& name, float x, float z, float yaw = 0.f) {
    scenes::PlayerPrefabDesc d;
    d.name = name;
    d.position = {x, kPitch, z};
    d.yaw = yaw;
    return scenes::CreateTeamPlayer(d);
  }
  opponentPlayerAI& Opponent(const std::string& name, float x, float z, float yaw = 180.f) {
    scenes::PlayerPrefabDesc d;
    d.name = name;
    d.position = {x, kPitch, z};
    d.yaw = yaw;
    return scenes::CreateOpponent(d);
  }
  // A child volume of a player by its name ("legs", "chest", "head", "followTrigger").
  static Collider& Part(Component& player, const char* name) {
    Transform* t = player.transform().Find(name);
    if (!t || !t->gameObject().GetComponent<Collider>()) throw std::runtime_error(std::string("no part ") + name);
    return *t->gameObject().GetComponent<Collider>();
  }
  static BoxCollider& FollowBox(Component& player) {
    return *player.transform().Find("followTrigger")->gameObject().GetComponent<BoxCollider>();
  }
  // A free volume with a tag, for the zones the ball enters.
  static Collider& Zone(const char* tag, Vector3 at = {0, 0, 0}) {
    GameObject& g = GameObject::Create(std::string(tag) + " zone");
    g.SetTag(tag);
    g.transform().SetPosition(at);
    auto& box = g.AddComponent<BoxCollider>();
    box.SetIsTrigger(true);
    return box;
  }

  ScopedPrefsStore prefs_;
  bool training = true;
  LogLines log;
  Hub hub;
};

}  // namespace game::testing
