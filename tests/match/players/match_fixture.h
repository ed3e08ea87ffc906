// The players' test fixture: the small match scene of match_hub.h, the game log of the
// test, and helpers that make team-mates and opponents from the real prefabs.
#pragma once

#include "tests/match/players/match_hub.h"
#include "tests/support/log_lines.h"

#include <gtest/gtest.h>

namespace game::testing {

// Heading in degrees that faces from `from` to `to` on the pitch.
inline float YawTowards(pl::Vector3 from, pl::Vector3 to) {
  return std::atan2(to.x - from.x, to.z - from.z) * pl::Math::Rad2Deg;
}

class MatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pl::Engine::Get().Reset();
    ResetHubStatics();
    pl::Time::timeScale = 1.f;
    pl::Random::InitState(7);
    pl::SetLogEcho(false);
    pl::SetLogObserver([this](std::string_view l) { log.lines.emplace_back(l); });
    hub = BuildHub(training);
  }
  void TearDown() override {
    pl::Engine::Get().Reset();
    pl::SetLogObserver(nullptr);
    pl::SetLogEcho(true);
  }

  static void Frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) pl::Engine::Get().Frame(dt);
  }
  // Runs frames until `done` holds or `seconds` of frames have run; true when it held.
  template <class F>
  static bool RunUntil(F done, float seconds, float dt = 1.f / 60.f) {
    for (float t = 0; t < seconds; t += dt) {
      if (done()) return true;
      pl::Engine::Get().Frame(dt);
    }
    return done();
  }

  TeamPlayer& Mate(const std::string& name, float x, float z, float yaw = 0.f) {
    pl::scenes::PlayerPrefabDesc d;
    d.name = name;
    d.position = {x, kPitch, z};
    d.yaw = yaw;
    return pl::scenes::CreateTeamPlayer(d);
  }
  opponentPlayerAI& Opponent(const std::string& name, float x, float z, float yaw = 180.f) {
    pl::scenes::PlayerPrefabDesc d;
    d.name = name;
    d.position = {x, kPitch, z};
    d.yaw = yaw;
    return pl::scenes::CreateOpponent(d);
  }
  // A child volume of a player by its name ("legs", "chest", "head", "followTrigger").
  static pl::Collider& Part(pl::Component& player, const char* name) {
    pl::Transform* t = player.transform().Find(name);
    if (!t || !t->gameObject().GetComponent<pl::Collider>()) throw std::runtime_error(std::string("no part ") + name);
    return *t->gameObject().GetComponent<pl::Collider>();
  }
  static pl::BoxCollider& FollowBox(pl::Component& player) {
    return *player.transform().Find("followTrigger")->gameObject().GetComponent<pl::BoxCollider>();
  }
  // A free volume with a tag, for the zones the ball enters.
  static pl::Collider& Zone(const char* tag, pl::Vector3 at = {0, 0, 0}) {
    pl::GameObject& g = pl::GameObject::Create(std::string(tag) + " zone");
    g.SetTag(tag);
    g.transform().SetPosition(at);
    auto& box = g.AddComponent<pl::BoxCollider>();
    box.SetIsTrigger(true);
    return box;
  }

  pl::ScopedPrefsStore prefs_;
  bool training = true;
  LogLines log;
  Hub hub;
};

}  // namespace game::testing
