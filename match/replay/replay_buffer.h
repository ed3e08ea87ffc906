// The replay's memory: a ring of recorded frames of fixed size, allocated once. Each
// frame holds its time on the replay clock, the player's live view, the ball body's
// position and the world pose and visibility of every tracked visible part (the ball's
// mesh, each body part of every player and the goalkeeper). Writing a frame reuses the
// slot of the oldest once the ring is full, and never allocates.
#pragma once

#include "platform/cameras.h"
#include "platform/math.h"

#include <cstdint>
#include <span>
#include <vector>

namespace game {

// World pose of one visible part in one frame.
struct PartPose {
  pl::Vector3 position{0, 0, 0};
  pl::Quaternion rotation{1, 0, 0, 0};
};

// The per-frame values that are not per part.
struct FrameHeader {
  // Seconds on the replay clock (game seconds while play was recorded, gap-free).
  float time = 0;
  // The view the player saw (the main camera).
  pl::CameraPose view;
  // Centre of the ball body (world units).
  pl::Vector3 ball{0, 0, 0};
};

// A frame looked up by time: the two recorded frames around it and the blend between.
struct FrameBlend {
  int a = 0;     // logical index (0 = oldest) of the frame at or before the time
  int b = 0;     // the frame after it (a when the time is at either end)
  float u = 0;   // 0 at a, 1 at b
};

class ReplayBuffer {
 public:
  // Sizes the ring for `parts` parts per frame and `capacity` frames (both at least 1).
  // The only allocation; calling it again starts empty.
  void Allocate(int parts, int capacity);
  // Keeps room for Allocate(parts, capacity) or any smaller one, so that it allocates nothing.
  void Reserve(int parts, int capacity);
  bool allocated() const { return capacity_ > 0; }

  int parts() const { return parts_; }
  int capacity() const { return capacity_; }
  // Frames held (at most the capacity).
  int count() const { return count_; }
  bool empty() const { return count_ == 0; }

  // Starts a new newest frame at `time` (not earlier than the newest) and returns its
  // logical index; once full, the oldest frame is dropped. Fill it through the
  // accessors below before the next Push.
  int Push(float time);
  // Drops every frame (the storage is kept).
  void Clear();

  // Frame `i` counted from the oldest (0) to the newest (count() - 1). Out-of-range
  // indices are clamped (an empty ring must not be read).
  FrameHeader& header(int i);
  const FrameHeader& header(int i) const;
  std::span<PartPose> poses(int i);
  std::span<const PartPose> poses(int i) const;
  std::span<std::uint8_t> visible(int i);
  std::span<const std::uint8_t> visible(int i) const;

  // Times of the oldest and newest frames (0 when empty).
  float oldestTime() const { return empty() ? 0.f : header(0).time; }
  float newestTime() const { return empty() ? 0.f : header(count_ - 1).time; }
  // The frames around `time`, clamped to the recorded span.
  FrameBlend Find(float time) const;

 private:
  int slot(int i) const;

  int parts_ = 0;
  int capacity_ = 0;
  int count_ = 0;
  int head_ = 0;  // slot of the oldest frame
  std::vector<FrameHeader> headers_;
  std::vector<PartPose> poses_;
  std::vector<std::uint8_t> visible_;
};

}  // namespace game
