#include "scenes/player_prefabs.h"

#include "base/pitch_geometry.h"
#include "base/tags.h"
#include "match/modes/hand_hint.h"
#include "match/modes/training_manager.h"
#include "match/players/opponent_player_ai.h"
#include "match/players/team_player.h"
#include "platform/animation.h"
#include "platform/cameras.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "scenes/prefab_kit.h"
#include "scenes/scene_registry.h"

#include <cmath>

namespace pl::scenes {
namespace {

// Body dimensions in world units (the rig is 3.6 tall, feet at the object's origin).
constexpr float kBodyRadius = 0.55f;

GameObject& child(GameObject& parent, const char* name, const char* tag, int layer, Vector3 local) {
  GameObject& g = TaggedChild(parent.transform(), name, tag, local);
  g.SetLayer(layer);
  return g;
}

// The description with unusable values replaced (one warning each).
PlayerPrefabDesc validated(PlayerPrefabDesc d) {
  if (d.name.empty()) d.name = "player";
  if (!std::isfinite(d.position.x) || !std::isfinite(d.position.y) || !std::isfinite(d.position.z)) {
    Debug::LogWarning("player prefab " + d.name + ": position is not finite; placed at the centre spot");
    d.position = {0, game::pitch::kSurfaceY, 0};
  }
  if (!std::isfinite(d.yaw)) {
    Debug::LogWarning("player prefab " + d.name + ": heading is not finite; facing the goal");
    d.yaw = 0.f;
  }
  return d;
}

// Root with body, capsule and animated rig, left inactive until the prefab is complete.
GameObject& body(const PlayerPrefabDesc& desc, const char* tag, int layer) {
  const PlayerPrefabDesc d = validated(desc);
  GameObject& root = GameObject::Create(d.name, d.parent);
  root.SetActive(false);
  root.SetTag(tag);
  root.SetLayer(layer);
  root.transform().SetPositionAndRotation(d.position, Math::Euler(0, d.yaw, 0));

  auto& rb = root.AddComponent<Rigidbody>();
  rb.SetMass(60.f);
  rb.SetConstraints(RigidbodyConstraints::FreezeRotation);
  auto& capsule = root.AddComponent<CapsuleCollider>();
  capsule.SetRadius(kBodyRadius);
  capsule.SetHeight(rig::kHeight);
  capsule.SetCenter({0, rig::kHeight * 0.5f, 0});
  PhysicMaterial slick;
  slick.dynamicFriction = slick.staticFriction = 0.f;  // root motion, not friction, moves them
  capsule.SetMaterial(slick);

  rig::Build(root, d.look);
  root.AddComponent<Animator>(rig::OutfieldController());
  return root;
}

// The follow trigger: a wide box around and ahead of the player that a bouncing ball
// enters to hand the chase over.
GameObject& followTrigger(GameObject& root, int layer) {
  GameObject& g = child(root, "followTrigger", game::tags::kFollowFootball, layer, {0, 0, 0});
  TriggerBox(g, {9.f, 4.f, 10.f}, {0, 2.f, 1.5f});
  return g;
}

TextLabel& numberLabel(GameObject& root, int layer) {
  GameObject& g = child(root, "number", nullptr, layer, {0, 0, 0});
  auto& label = g.AddComponent<TextLabel>();
  label.height = 0.8f;
  label.offset = {0, rig::kHeight + 0.45f, 0};  // just clear of his head
  label.color = Color(1, 1, 1, 1);
  return label;
}

// A camera behind the player, looking ahead of it; inactive until chosen.
VirtualCamera& aimCamera(GameObject& root, const char* name, Vector3 offset, float aimAhead, float fov) {
  GameObject& aim = GameObject::Create(std::string(name) + "Aim", &root.transform());
  aim.transform().SetLocalPosition({0, 1.2f, aimAhead});
  GameObject& g = GameObject::Create(name, &root.transform());
  auto& cam = g.AddComponent<VirtualCamera>();
  cam.follow = &root.transform();
  cam.followSpace = FollowSpace::TargetHeading;
  cam.followOffset = offset;
  cam.lookAt = &aim.transform();
  cam.fieldOfView = fov;
  cam.positionDamping = 0.f;
  // The swipe looks around the player without losing him and the ball from view.
  cam.orbit.minValue = -50.f;
  cam.orbit.maxValue = 50.f;
  cam.orbit.wrap = false;
  g.SetActive(false);
  return cam;
}

}  // namespace

PlayerLayers SetUpPlayerLayers() {
  PlayerLayers l;
  l.team = Layers::Register(kTeamLayerName);
  l.opponent = Layers::Register(kOpponentLayerName);
  l.teamMask.value = 1u << l.team;
  l.opponentMask.value = 1u << l.opponent;
  Physics::IgnoreLayerCollision(l.team, l.team);
  Physics::IgnoreLayerCollision(l.opponent, l.opponent);
  Physics::IgnoreLayerCollision(l.team, l.opponent);
  return l;
}

game::TeamPlayer& CreateTeamPlayer(const PlayerPrefabDesc& d) {
  const PlayerLayers layers = SetUpPlayerLayers();
  GameObject& root = body(d, game::tags::kPlayer, layers.team);

  // Body-part volumes, sized to catch a ball arriving along the ground, at the chest or
  // dropping onto the head; the legs reach ahead of the capsule so the ball is met first.
  TriggerBox(child(root, "legs", game::tags::kLegs, layers.team, {0, 0, 0}), {1.9f, 1.5f, 2.2f}, {0, 0.75f, 0.6f});
  TriggerBox(child(root, "chest", game::tags::kChest, layers.team, {0, 0, 0}), {1.5f, 1.1f, 1.4f}, {0, 2.25f, 0.35f});
  TriggerBox(child(root, "head", game::tags::kHead, layers.team, {0, 0, 0}), {1.4f, 0.9f, 1.4f}, {0, 3.3f, 0.2f});
  GameObject& follow = followTrigger(root, layers.team);
  GameObject& ballPoint = child(root, "ballPoint", nullptr, layers.team, {0, game::pitch::kBallRadius, 1.05f});
  GameObject& headPoint = child(root, "headPoint", nullptr, layers.team, {0, rig::kHeight + 0.2f, 0.25f});
  // Behind his right shoulder, so that the ball at his right boot (where he sets himself
  // when play stops for the user) shows clear of his legs.
  VirtualCamera& far = aimCamera(root, "farCam", {5.5f, 9.f, -15.f}, 22.f, 55.f);
  VirtualCamera& mid = aimCamera(root, "midCam", {4.4f, 6.5f, -11.f}, 16.f, 55.f);
  VirtualCamera& close = aimCamera(root, "closeCam", {3.f, 5.f, -8.f}, 10.f, 60.f);
  TextLabel& label = numberLabel(root, layers.team);

  auto& p = root.AddComponent<game::TeamPlayer>();
  p.ballPoint = &ballPoint.transform();
  p.headPoint = &headPoint.transform();
  p.footballfollowTriggerObject = &follow;
  p.playerName_Text = &label;
  p.farPlayerCam = &far;
  p.midPlayerCam = &mid;
  p.closePlayerCam = &close;
  if (d.active) root.SetActive(true);
  return p;
}

game::opponentPlayerAI& CreateOpponent(const PlayerPrefabDesc& d) {
  const PlayerLayers layers = SetUpPlayerLayers();
  GameObject& root = body(d, game::tags::kAI, layers.opponent);
  GameObject& follow = followTrigger(root, layers.opponent);
  GameObject& ballPoint = child(root, "ballPoint", nullptr, layers.opponent, {0, game::pitch::kBallRadius, 1.05f});
  TextLabel& label = numberLabel(root, layers.opponent);

  auto& o = root.AddComponent<game::opponentPlayerAI>();
  o.footballfollowTriggerObject = &follow;
  o.ballPoint = &ballPoint.transform();
  o.opponentName_Text = &label;
  if (d.active) root.SetActive(true);
  return o;
}

GameObject& CreateHandHint(const std::string& name, Vector2 pitchPoint) {
  GameObject& g = GameObject::Create(name);
  g.transform().SetPosition({pitchPoint.x, game::pitch::kSurfaceY + 0.42f, pitchPoint.y});
  g.AddComponent<game::HandHint>();  // beside the ball once shown
  GameObject& glyph = GameObject::Create("glyph", &g.transform());
  auto& label = glyph.AddComponent<TextLabel>();
  label.text = "\xE2\x98\x9C";  // a hand pointing left, at the ball beside it
  label.height = 1.2f;
  label.pixelSize = 96;
  label.color = Color(1.f, 1.f, 1.f, 1.f);
  // A nudge towards the ball and back.
  Tweens::LocalMoveX(glyph.transform(), -0.4f, 0.4f).SetLoops(-1, LoopType::Yoyo).SetLink(glyph);
  g.SetActive(false);
  return g;
}

void BuildTrainingLayouts(game::TrainingLevelsManager& manager,
                          const std::vector<game::TrainingLayoutData>& layouts, const rig::Look& look) {
  manager.trainingManagersList.clear();
  for (std::size_t li = 0; li < layouts.size(); ++li) {
    const game::TrainingLayoutData& layout = layouts[li];
    const std::string tag = "training" + std::to_string(li);
    GameObject& holder = GameObject::Create(tag + (layout.name.empty() ? "" : " (" + layout.name + ")"));
    auto& tm = holder.AddComponent<game::TrainingManager>();
    for (std::size_t ai = 0; ai < layout.attempts.size(); ++ai) {
      const game::TrainingAttemptData& a = layout.attempts[ai];
      const std::string n = std::to_string(ai + 1);
      // The trainer starts facing its ball.
      const float yaw = std::atan2(a.ball.x - a.trainer.x, a.ball.y - a.trainer.y) * Math::Rad2Deg;
      PlayerPrefabDesc d;
      d.name = tag + " trainer" + n;
      d.position = {a.trainer.x, game::pitch::kSurfaceY, a.trainer.y};
      d.yaw = yaw;
      d.look = look;
      d.active = false;
      tm.trainingNpcList.push_back(&CreateTeamPlayer(d).gameObject());

      GameObject& spot = GameObject::Create(tag + " ballSpot" + n, &holder.transform());
      spot.transform().SetPositionAndRotation({a.ball.x, game::pitch::kSurfaceY + game::pitch::kBallRadius, a.ball.y}, Math::Euler(0, a.ballYaw, 0));
      tm.footballTransformList.push_back(&spot);
      tm.handImg.push_back(&CreateHandHint(tag + " hand" + n, a.hint));
    }
    manager.trainingManagersList.push_back(&tm);
  }
}

// A malformed training file stops start-up.
PL_DATA_CHECK([] { game::TrainingLevelsManager::LoadLayouts(); });

}  // namespace pl::scenes
