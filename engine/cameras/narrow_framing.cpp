// Views framed for a 16:9 screen, kept whole on a narrower one: the field of view that
// keeps a view's width, and the turn and step back that keep a set of points in the
// picture.
#include "platform/cameras.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pl {
namespace {

constexpr float kWidest = 75.f;
// Turn and step back are refined together: each turn moves the points the step back
// must fit, and each step back moves the near points more than the far ones.
constexpr int kRefinements = 8;

}  // namespace

float FieldOfViewFor(float designVertical, float aspect, float widthKept) {
  if (!(aspect > 0.f) || aspect >= kDesignAspect) return designVertical;
  const float half =
      std::atan(std::tan(designVertical * 0.5f * Math::Deg2Rad) * kDesignAspect / aspect * widthKept);
  return std::clamp(2.f * half * Math::Rad2Deg, designVertical, kWidest);
}

bool NarrowFraming::Add(Ref<Transform> target, Vector3 offset) {
  if (count >= kMaxPoints) return false;
  points[count++] = FramedPoint{std::move(target), offset};
  return true;
}

bool FrameForNarrowScreen(CameraPose& pose, float aspect, std::span<const Vector3> points, std::size_t required,
                          float margin, float maxPullBack, float widthKept) {
  if (points.empty() || !(aspect > 0.f) || aspect >= kDesignAspect) return false;
  required = std::min(required, points.size());
  pose.fieldOfView = FieldOfViewFor(pose.fieldOfView, aspect, widthKept);
  // Tangent and angle of the half-width a point may use, inside the margins.
  const float halfWidth =
      std::tan(pose.fieldOfView * 0.5f * Math::Deg2Rad) * aspect * (1.f - std::clamp(margin, 0.f, 0.9f));
  const float halfAngle = std::atan(halfWidth);
  const Vector3 eye = pose.position;
  const Quaternion start = pose.rotation;
  const float reach = std::max(0.f, maxPullBack);

  float turn = 0.f, back = 0.f;  // radians about the up axis; world units
  for (int k = 0; k < kRefinements; ++k) {
    // Turn so that the points' extent, seen from where the camera stands now, sits in
    // the middle; never so far that a required point leaves the picture.
    Quaternion rot = glm::angleAxis(turn, Math::Up) * start;
    Quaternion inv = glm::inverse(rot);
    const Vector3 from = eye - (rot * Math::Forward) * back;
    float lo = std::numeric_limits<float>::max(), hi = -lo, reqLo = lo, reqHi = -lo;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const Vector3 q = inv * (points[i] - from);
      const float a = std::atan2(q.x, q.z);
      lo = std::min(lo, a);
      hi = std::max(hi, a);
      if (i < required) {
        reqLo = std::min(reqLo, a);
        reqHi = std::max(reqHi, a);
      }
    }
    float centre = 0.5f * (lo + hi);
    if (required > 0 && reqHi - halfAngle <= reqLo + halfAngle)
      centre = std::clamp(centre, reqHi - halfAngle, reqLo + halfAngle);
    turn += centre;

    // Step back along the line of sight until every point fits the width: that leaves a
    // point's sideways offset as it is, adds to its depth, and keeps the angle the camera
    // looks down at the ground (a flatter view would hide the ball behind the holder).
    rot = glm::angleAxis(turn, Math::Up) * start;
    inv = glm::inverse(rot);
    float need = 0.f;
    for (const Vector3& p : points) {
      const Vector3 q = inv * (p - eye);
      need = std::max(need, std::fabs(q.x) / halfWidth - q.z);
    }
    back = std::min(need, reach);
  }
  pose.rotation = glm::angleAxis(turn, Math::Up) * start;
  pose.position = eye - (pose.rotation * Math::Forward) * back;
  return true;
}

}  // namespace pl
