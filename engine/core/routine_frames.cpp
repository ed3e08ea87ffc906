// The pool routine frames are allocated from. Frames are rounded up to a few sizes; each
// size keeps a list of free frames, filled with a handful at start-up and refilled by
// every routine that ends, so a routine started during play reuses memory instead of
// allocating. Frames larger than the largest size, or beyond what a list keeps, go to the
// heap as usual.
#include "platform/engine.h"

#include <array>
#include <cstddef>
#include <mutex>
#include <new>
#include <vector>

namespace pl {

namespace {

constexpr std::array<std::size_t, 6> kSizes = {128, 256, 512, 1024, 2048, 4096};
constexpr int kReady = 8;   // frames of each size made at start-up
constexpr int kKept = 64;   // free frames a size keeps at most

class FramePool {
 public:
  FramePool() {
    for (std::size_t i = 0; i < kSizes.size(); ++i) {
      free_[i].reserve(kKept);
      for (int k = 0; k < kReady; ++k) free_[i].push_back(::operator new(kSizes[i]));
    }
  }
  void* take(std::size_t size) {
    const int i = sizeIndex(size);
    if (i < 0) return ::operator new(size);
    {
      std::lock_guard lock(mutex_);
      auto& list = free_[static_cast<std::size_t>(i)];
      if (!list.empty()) {
        void* frame = list.back();
        list.pop_back();
        return frame;
      }
    }
    return ::operator new(kSizes[static_cast<std::size_t>(i)]);
  }
  void give(void* frame, std::size_t size) noexcept {
    const int i = sizeIndex(size);
    if (i >= 0) {
      std::lock_guard lock(mutex_);
      auto& list = free_[static_cast<std::size_t>(i)];
      if (list.size() < list.capacity()) {
        list.push_back(frame);
        return;
      }
    }
    ::operator delete(frame);
  }

 private:
  static int sizeIndex(std::size_t size) {
    for (std::size_t i = 0; i < kSizes.size(); ++i)
      if (size <= kSizes[i]) return static_cast<int>(i);
    return -1;
  }
  std::mutex mutex_;
  std::array<std::vector<void*>, kSizes.size()> free_;
};

// Never destroyed: a routine may end during the program's own shutdown.
FramePool& pool() {
  static FramePool& p = *new FramePool;
  return p;
}
// Filled before main, so that the first routines of the first scene find frames ready.
[[maybe_unused]] const bool kFilled = (pool(), true);

}  // namespace

void* Coroutine::promise_type::operator new(std::size_t size) { return pool().take(size); }
void Coroutine::promise_type::operator delete(void* frame, std::size_t size) noexcept { pool().give(frame, size); }

}  // namespace pl
