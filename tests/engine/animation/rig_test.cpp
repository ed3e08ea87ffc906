// The humanoid rig and its controllers: proportions, parameter names, and that the
// clips move the body as football needs (runs carry it, dives leave the ground).
#include "fixture.h"

#include "content/rig/rig.h"
#include "platform/physics.h"

#include <algorithm>

using namespace pl;
using namespace pl::testing;

namespace {

class RigTest : public AnimationTest {
 protected:
  Animator& Player(std::shared_ptr<const AnimatorController> c, rig::Humanoid* out = nullptr) {
    GameObject& go = GameObject::Create("player");
    rig::Humanoid h = rig::Build(go, {});
    if (out) *out = h;
    return go.AddComponent<Animator>(std::move(c));
  }
  static float Y(const rig::Humanoid& h, rig::Bone b) { return h.bones[b]->position().y; }
};

TEST_F(RigTest, StandsAboutThreeAndAHalfUnitsTallOnItsOrigin) {
  GameObject& go = GameObject::Create("player");
  rig::Humanoid h = rig::Build(go, {});
  for (int b = 0; b < rig::kBoneCount; ++b) {
    ASSERT_NE(h.bones[b], nullptr);
    EXPECT_EQ(h.bones[b]->gameObject().name, rig::BoneNames()[b]);
  }
  const float top = Y(h, rig::Head) + 0.58f;  // head sphere and hair above the neck joint
  EXPECT_NEAR(top, rig::kHeight, 0.1f);
  EXPECT_NEAR(Y(h, rig::FootL) - 0.12f, 0.f, 1e-4f);  // boot soles on the ground
  EXPECT_EQ(h.shirtParts.size(), 4u);
}

TEST_F(RigTest, ShirtMaterialIsSharedAndOtherMaterialsAreReused) {
  auto kit = Material::Create("kit", Color(0, 0, 1));
  GameObject& a = GameObject::Create("a");
  GameObject& b = GameObject::Create("b");
  rig::Look look;
  look.shirt = kit;
  rig::Humanoid ha = rig::Build(a, look), hb = rig::Build(b, look);
  for (MeshRenderer* r : ha.shirtParts) EXPECT_EQ(r->sharedMaterial(), kit);
  auto* shinA = ha.bones[rig::LowerLegL]->Find("shin.mesh")->gameObject().GetComponent<MeshRenderer>();
  auto* shinB = hb.bones[rig::LowerLegL]->Find("shin.mesh")->gameObject().GetComponent<MeshRenderer>();
  ASSERT_TRUE(shinA && shinB);
  EXPECT_EQ(shinA->sharedMaterial(), shinB->sharedMaterial());
  EXPECT_EQ(shinA->mesh, shinB->mesh);
}

TEST_F(RigTest, GoalkeeperControllerHasItsFifteenTriggersEachLeadingToItsState) {
  auto c = rig::GoalkeeperController();
  ASSERT_EQ(rig::keeper::TriggerNames().size(), 15u);
  for (const std::string& name : rig::keeper::TriggerNames()) {
    Engine::Get().Reset();
    Animator& a = Player(c);
    Frames(1);
    const std::string trigger = name == "idle" ? "run forward" : "idle";
    a.SetTrigger(trigger);  // start elsewhere so that every trigger is a change
    Frames(20);
    a.SetTrigger(name);
    Frames(1);
    EXPECT_EQ(a.nextStateName(), name) << name;
  }
}

TEST_F(RigTest, OutfieldControllerAnswersTheTeamAndOpponentParameters) {
  Animator& a = Player(rig::OutfieldController());
  for (const char* p : {rig::outfield::kMovement, rig::outfield::kRunForward, rig::outfield::kRun, rig::outfield::kKick,
                        rig::outfield::kHeader, rig::outfield::kClap, rig::outfield::kAnger, rig::outfield::kIdle})
    EXPECT_TRUE(a.HasParameter(p)) << p;
}

TEST_F(RigTest, OutfieldLocomotionCarriesTheBodyTheRightWay) {
  struct Case {
    const char* what;
    float movement;
    const char* trigger;
    Vector3 velocity;
  };
  const Case cases[] = {
      {"run forward", 0, rig::outfield::kRunForward, {0, 0, rig::outfield::kRunSpeed}},
      {"run forward", 0, rig::outfield::kRun, {0, 0, rig::outfield::kRunSpeed}},
      {"jog forward", 1, nullptr, {0, 0, rig::outfield::kJogSpeed}},
      {"jog backward", 2, nullptr, {0, 0, -rig::outfield::kBackSpeed}},
      {"jog left", 3, nullptr, {-rig::outfield::kSideSpeed, 0, 0}},
      {"jog right", 4, nullptr, {rig::outfield::kSideSpeed, 0, 0}},
      {"idle", 0, nullptr, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    Engine::Get().Reset();
    Animator& a = Player(rig::OutfieldController());
    a.SetFloat(rig::outfield::kMovement, c.movement);
    if (c.trigger) a.SetTrigger(c.trigger);
    Frames(30);  // through the cross-fade
    ASSERT_EQ(a.currentStateName(), c.what);
    const Vector3 start = a.transform().position();
    Frames(120);
    const Vector3 moved = a.transform().position() - start;
    EXPECT_NEAR(Math::Distance(moved, c.velocity * 2.f), 0.f, std::max(0.05f, Math::Magnitude(c.velocity) * 2.f * 0.02f))
        << c.what;
  }
}

TEST_F(RigTest, TheSprintAlternatesLegsWithHighKneeFolding) {
  rig::Humanoid h;
  Animator& a = Player(rig::OutfieldController(), &h);
  a.Play("run forward");
  float minAhead = 1e9f, maxAhead = -1e9f, maxKnee = 0;
  for (int i = 0; i < 40; ++i) {  // one stride cycle and a bit
    Frames(1);
    const Vector3 l = a.transform().InverseTransformPoint(h.bones[rig::FootL]->position());
    const Vector3 r = a.transform().InverseTransformPoint(h.bones[rig::FootR]->position());
    minAhead = std::min(minAhead, l.z - r.z);
    maxAhead = std::max(maxAhead, l.z - r.z);
    maxKnee = std::max(maxKnee, Math::Angle(h.bones[rig::LowerLegL]->localRotation(), Math::Identity()));
  }
  // Each foot in turn reaches well ahead of the other (over half a metre).
  EXPECT_GT(maxAhead, 1.f);
  EXPECT_LT(minAhead, -1.f);
  EXPECT_GT(maxKnee, 90.f);
}

TEST_F(RigTest, DivesLeaveTheGroundAndCarryHimAboutThreeUnitsSideways) {
  for (bool left : {true, false}) {
    Engine::Get().Reset();
    rig::Humanoid h;
    Animator& a = Player(rig::GoalkeeperController(), &h);
    Frames(1);
    a.SetTrigger(left ? rig::keeper::kLeftDiving : rig::keeper::kRightDiving);
    float highestLowFoot = 0;
    for (int i = 0; i < 30; ++i) {  // the first half second
      Frames(1);
      highestLowFoot = std::max(highestLowFoot, std::min(Y(h, rig::FootL), Y(h, rig::FootR)));
    }
    Frames(90);
    const float side = a.transform().position().x;
    // Both feet off the ground by more than 20 cm at once.
    EXPECT_GT(highestLowFoot, 0.12f + 0.4f) << left;
    EXPECT_NEAR(side, left ? -3.3f : 3.3f, 0.3f) << left;
    EXPECT_EQ(a.currentStateName(), "idle");  // back up in the ready stance
  }
}

TEST_F(RigTest, GoalkeeperMovesSidewaysForStepsAndForwardWhenRunning) {
  struct Case {
    const char* trigger;
    float sign;
    bool forward;
  };
  const Case cases[] = {{rig::keeper::kLeftSideSteps, -1, false},
                        {rig::keeper::kRightSideSteps, 1, false},
                        {rig::keeper::kLeftBodyBlock, -1, false},
                        {rig::keeper::kRightCatch, 1, false},
                        {rig::keeper::kLeftUpCatch, -1, false},
                        {rig::keeper::kRunForward, 0, true}};
  for (const Case& c : cases) {
    Engine::Get().Reset();
    Animator& a = Player(rig::GoalkeeperController());
    Frames(1);
    a.SetTrigger(c.trigger);
    Frames(60);
    const Vector3 p = a.transform().position();
    if (c.forward) {
      EXPECT_GT(p.z, rig::keeper::kRunSpeed * 0.85f) << c.trigger;  // less the cross-fade
    } else {
      EXPECT_GT(p.x * c.sign, 0.5f) << c.trigger;
      EXPECT_NEAR(p.z, 0.f, 0.05f) << c.trigger;
    }
  }
}

TEST_F(RigTest, GoalkeeperIdleOutlastsEverySave) {
  // The keeper waits the length of the state he is in when the save starts (usually the
  // ready stance) before walking back; every save must be over by then.
  auto c = rig::GoalkeeperController();
  const float idle = c->MotionLength(c->StateIndex("idle"), 0);
  for (const std::string& s : rig::keeper::TriggerNames()) {
    if (s == "idle" || s == "run forward" || s == "defeat" || s == "clapping") continue;
    EXPECT_LT(c->MotionLength(c->StateIndex(s), 0), idle) << s;
  }
}

}  // namespace

namespace {

// As in a match: a dynamic body with frozen rotation on a capsule, standing on the
// ground, carried only by the run's root motion.
TEST_F(RigTest, RunCarriesADynamicPlayerAlongTheGround) {
  GameObject& ground = GameObject::Create("ground");
  ground.AddComponent<BoxCollider>().SetSize({400, 2, 400});
  ground.transform().SetPosition({0, -1, 0});
  GameObject& go = GameObject::Create("player");
  go.transform().SetPosition({0, 0.01f, 0});
  auto& rb = go.AddComponent<Rigidbody>();
  rb.SetMass(60);
  rb.SetConstraints(RigidbodyConstraints::FreezeRotation);
  auto& capsule = go.AddComponent<CapsuleCollider>();
  capsule.SetRadius(0.6f);
  capsule.SetHeight(rig::kHeight);
  capsule.SetCenter({0, rig::kHeight * 0.5f, 0});
  rig::Build(go, {});
  Animator& a = go.AddComponent<Animator>(rig::OutfieldController());
  a.Play("run forward");
  Frames(180);
  const Vector3 p = go.transform().position();
  EXPECT_NEAR(p.z, rig::outfield::kRunSpeed * 3.f, rig::outfield::kRunSpeed * 3.f * 0.02f);
  EXPECT_NEAR(p.x, 0.f, 0.05f);
  EXPECT_NEAR(p.y, 0.f, 0.1f);  // on the ground, not sinking or flying
}

}  // namespace
