// The ground's shared meshes and daylight: pitch surface, markings, goal, net, stands, boards and
// floodlights, as every stadium scene builds them. Header-only so that any program that
// compiles a scene file gets it. Thread-safe: scenes make it while preparing in the
// background.
#pragma once

#include "base/pitch_geometry.h"
#include "content/core/meshes.h"
#include "platform/engine.h"
#include "platform/render.h"

#include <memory>
#include <utility>

namespace pl::scenes {

// Shares a freshly generated value (mesh, image) between the scenes that use it.
template <class T>
std::shared_ptr<const T> Share(T&& v) {
  return std::make_shared<const T>(std::forward<T>(v));
}

using SharedMesh = std::shared_ptr<const MeshData>;

struct GroundMeshes {
  SharedMesh pitch, markings, goalFrame, goalNet, seating, structure, boards, masts, lamps, ball;
};

// Generates the ground of the default layout (a pitch plane reaching the stands).
inline GroundMeshes MakeGroundMeshes() {
  const content::GroundLayout g;
  GroundMeshes m;
  m.pitch =
      Share(content::PlaneGrid({2 * (g.halfWidth + g.standGapSide), 2 * (g.halfLength + g.standGapEnd)}, 8, {1, 1}));
  m.markings = Share(content::PitchMarkings(g));
  m.goalFrame = Share(content::GoalFrame(g));
  m.goalNet = Share(content::GoalNet(g));
  m.seating = Share(content::StandSeating(g));
  m.structure = Share(content::StandStructure(g));
  m.boards = Share(content::AdBoards(g));
  m.masts = Share(content::FloodlightMasts(g));
  m.lamps = Share(content::FloodlightLamps(g));
  m.ball = Share(content::Sphere(game::pitch::kBallRadius, 24, 12));
  return m;
}

// Resets the render settings to the stadium's daylight (sky, ambient light, fog, blob
// shadows on the pitch at `pitchY`) and creates the sun; returns its light for the scene
// to set the intensity.
inline Light& SetUpStadiumDaylight(float pitchY) {
  RenderSettings& rs = RenderSettings::Get();
  rs = RenderSettings();
  rs.sky.zenith = Color::Bytes(52, 98, 178);
  rs.sky.horizon = Color::Bytes(188, 212, 236);
  rs.sky.ground = Color::Bytes(60, 70, 60);
  rs.ambientLight = Color(0.50f, 0.52f, 0.58f);
  rs.shadowPlaneHeight = pitchY;
  rs.shadowOpacity = 0.6f;
  rs.fogStart = 260.f;
  rs.fogEnd = 900.f;
  GameObject& sun = GameObject::Create("Directional Light");
  sun.transform().SetEulerAngles({48, 35, 0});
  Light& light = sun.AddComponent<Light>();
  light.color = Color(1.f, 0.96f, 0.88f);
  return light;
}

}  // namespace pl::scenes
