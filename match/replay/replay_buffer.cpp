/*
 * Maps logical frame numbers, counted from the oldest, onto fixed slots in three parallel arrays,
 * so dropping a frame moves head_ and no data. Per-part values lie flat, parts_ entries to a slot.
 * The accessors go through slot(), which takes a remainder by capacity_, so Allocate must run
 * before Push or a read.
 */
#include "match/replay/replay_buffer.h"

#include <algorithm>

namespace game {
using namespace pl;

void ReplayBuffer::Allocate(int parts, int capacity) {
  parts_ = std::max(1, parts);
  capacity_ = std::max(1, capacity);
  const auto frames = static_cast<std::size_t>(capacity_);
  headers_.assign(frames, FrameHeader{});
  poses_.assign(frames * static_cast<std::size_t>(parts_), PartPose{});
  visible_.assign(frames * static_cast<std::size_t>(parts_), 0);
  Clear();
}

void ReplayBuffer::Reserve(int parts, int capacity) {
  const auto frames = static_cast<std::size_t>(std::max(1, capacity));
  const auto cells = frames * static_cast<std::size_t>(std::max(1, parts));
  headers_.reserve(frames);
  poses_.reserve(cells);
  visible_.reserve(cells);
}

void ReplayBuffer::Clear() {
  count_ = 0;
  head_ = 0;
}

int ReplayBuffer::slot(int i) const {
  i = std::clamp(i, 0, std::max(0, count_ - 1));
  // With capacity 4 and head_ 3, frame 2 is in slot (3 + 2) % 4 = 1.
  return (head_ + i) % capacity_;
}

int ReplayBuffer::Push(float time) {
  // The count or the head has to move before header() is called, because slot() clamps to the
  // current count.
  if (count_ < capacity_) {
    ++count_;
  } else {
    head_ = (head_ + 1) % capacity_;  // the oldest slot becomes the newest
  }
  const int newest = count_ - 1;
  FrameHeader& h = header(newest);
  // Only the header is reset. The slot's poses and visibility keep their earlier values until the
  // caller overwrites them.
  h = FrameHeader{};
  h.time = time;
  return newest;
}

FrameHeader& ReplayBuffer::header(int i) { return headers_[static_cast<std::size_t>(slot(i))]; }
const FrameHeader& ReplayBuffer::header(int i) const { return headers_[static_cast<std::size_t>(slot(i))]; }

std::span<PartPose> ReplayBuffer::poses(int i) {
  return {poses_.data() + static_cast<std::size_t>(slot(i)) * parts_, static_cast<std::size_t>(parts_)};
}
std::span<const PartPose> ReplayBuffer::poses(int i) const {
  return {poses_.data() + static_cast<std::size_t>(slot(i)) * parts_, static_cast<std::size_t>(parts_)};
}
std::span<std::uint8_t> ReplayBuffer::visible(int i) {
  return {visible_.data() + static_cast<std::size_t>(slot(i)) * parts_, static_cast<std::size_t>(parts_)};
}
std::span<const std::uint8_t> ReplayBuffer::visible(int i) const {
  return {visible_.data() + static_cast<std::size_t>(slot(i)) * parts_, static_cast<std::size_t>(parts_)};
}

FrameBlend ReplayBuffer::Find(float time) const {
  FrameBlend f;
  if (count_ == 0) return f;
  const int last = count_ - 1;
  if (time <= header(0).time) return f;
  if (time >= header(last).time) {
    f.a = f.b = last;
    return f;
  }
  // The first frame later than `time`; times never decrease along the ring.
  int lo = 0, hi = last;
  // The early returns leave header(lo).time <= time < header(hi).time, and each step keeps it
  // until lo and hi are neighbours.
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    if (header(mid).time <= time) lo = mid;
    else hi = mid;
  }
  f.a = lo;
  f.b = hi;
  const float span = header(hi).time - header(lo).time;
  // Frames at 2.0 and 2.5 searched for 2.1 give u = 0.2.
  f.u = span > 0 ? (time - header(lo).time) / span : 0.f;
  return f;
}

}  // namespace game
