#include "scenes/goal_prefab.h"

#include "base/tags.h"
#include "platform/physics.h"

#include <cmath>
#include <string>

namespace pl::scenes {
namespace {

// A static box collider of `size` centred at `centre` in the goal's space, turned by `turn`.
BoxCollider& goalBox(Transform& goal, const std::string& name, const char* tag, Vector3 centre, Vector3 size,
                     bool trigger, int layer, Quaternion turn = Math::Identity()) {
  GameObject& g = GameObject::Create(name, &goal);
  if (tag) g.SetTag(tag);
  g.SetLayer(layer);
  g.transform().SetLocalPosition(centre);
  g.transform().SetLocalRotation(turn);
  auto& b = g.AddComponent<BoxCollider>();
  b.SetSize(size);
  b.SetIsTrigger(trigger);
  return b;
}

// The netting gives: no bounce, and a grip that takes the ball's pace.
PhysicMaterial netting() {
  PhysicMaterial m;
  m.bounciness = 0.f;
  m.bounceCombine = PhysicMaterialCombine::Minimum;
  m.dynamicFriction = m.staticFriction = 1.f;
  m.frictionCombine = PhysicMaterialCombine::Maximum;
  return m;
}

}  // namespace

GameObject& BuildGoal(const GoalPrefabDesc& d) {
  const content::GroundLayout g;
  GameObject& root = GameObject::Create("Goal");
  root.transform().SetPosition(d.centre);
  auto post = Material::Create("goal frame", Color(0.97f, 0.97f, 0.97f));
  root.AddComponent<MeshRenderer>().Set(d.frame, post);
  GameObject& netGo = GameObject::Create("net mesh", &root.transform());
  auto netMat = Material::Create("net", d.netTexture);
  netMat->blend = BlendMode::Transparent;
  netMat->doubleSided = true;
  netGo.AddComponent<MeshRenderer>().Set(d.net, netMat);

  Transform& t = root.transform();
  const float hw = g.goalMouthWidth * 0.5f, h = g.goalMouthHeight, r = g.postThickness * 0.5f;
  // The net's own lines (as the net mesh draws them): sides at ±x, the roof at `top`
  // from the line back to the roof's depth, then the back sloping down to the ground at
  // the goal's depth.
  const float x = hw + r, top = h + r, roof = content::kNetRoofDepth, back = g.goalDepth;
  const float thin = 0.1f;

  goalBox(t, "left post", nullptr, {-hw - r, (h + 2 * r) * 0.5f, 0}, {2 * r, h + 2 * r, 2 * r}, false, 0);
  goalBox(t, "right post", nullptr, {hw + r, (h + 2 * r) * 0.5f, 0}, {2 * r, h + 2 * r, 2 * r}, false, 0);
  goalBox(t, "crossbar", nullptr, {0, h + r, 0}, {2 * hw, 2 * r, 2 * r}, false, 0);

  const PhysicMaterial net = netting();
  for (float s : {-1.f, 1.f}) {
    BoxCollider& side = goalBox(t, s < 0 ? "side net left" : "side net right", game::tags::kGoalNet,
                                {s * (x + thin * 0.5f), top * 0.5f, (r + back) * 0.5f}, {thin, top, back - r}, false, 0);
    side.SetMaterial(net);
  }
  goalBox(t, "net roof", game::tags::kGoalNet, {0, top + thin * 0.5f, (r + roof) * 0.5f}, {2 * x, thin, roof - r}, false, 0)
      .SetMaterial(net);
  // The back net: a slab along the slope from the roof's end down to the ground. Its
  // local z is the slope's outward normal.
  const Vector3 slope(0, -top, back - roof);
  const float slopeLength = Math::Magnitude(slope);
  const Vector3 outward = Math::Normalized(Vector3(0, back - roof, top));
  const Quaternion turn = Math::LookRotation(outward, Math::Normalized(-slope));
  const Vector3 mid(0, top * 0.5f, (roof + back) * 0.5f);
  goalBox(t, "net back", game::tags::kGoalNet, mid + outward * (thin * 0.5f), {2 * x, slopeLength, thin}, false, d.goalLayer, turn)
      .SetMaterial(net);

  // The net volume: the mouth behind the line, and a slab under the back net.
  const float in = 0.1f, front = 0.35f, under = 1.6f;
  goalBox(t, "net volume", game::tags::kNet, {0, (h - 0.05f) * 0.5f, (front + roof) * 0.5f}, {2 * (hw - in), h - 0.05f, roof - front},
          true, d.goalLayer);
  goalBox(t, "net volume back", game::tags::kNet, mid - outward * (under * 0.5f), {2 * (hw - in), slopeLength, under}, true,
          d.goalLayer, turn);
  return root;
}

}  // namespace pl::scenes
