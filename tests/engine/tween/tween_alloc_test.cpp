// Running tweens allocate nothing: a counting global allocator around the tween step.
#include "engine/core/engine.h"
#include "engine/tween/tween_system.h"
#include "platform/tween.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> gAllocations{0};
std::atomic<bool> gCounting{false};
}  // namespace

// Every plain form goes through malloc and free, so they pair up under sanitizers too.
namespace {
void* counted(std::size_t n) noexcept {
  if (gCounting) ++gAllocations;
  return std::malloc(n ? n : 1);
}
void* countedOrThrow(std::size_t n) {
  if (void* p = counted(n)) return p;
  throw std::bad_alloc();
}
}  // namespace
void* operator new(std::size_t n) { return countedOrThrow(n); }
void* operator new[](std::size_t n) { return countedOrThrow(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace pl {
namespace {

TEST(TweenAllocationTest, SteadyStateStepAllocatesNothing) {
  Engine::Get().Reset();
  std::vector<Transform*> objects;
  float values[20] = {};
  for (int i = 0; i < 40; ++i) objects.push_back(&GameObject::Create("o" + std::to_string(i)).transform());
  for (int i = 0; i < 40; ++i) {
    Transform& t = *objects[i];
    if (i % 3 == 0) Tweens::LocalRotate(t, {0, 180, 0}, 0.2f).SetLoops(-1, LoopType::Incremental);
    else if (i % 3 == 1) Tweens::LocalMoveX(t, 5, 0.3f).SetLoops(-1, LoopType::Yoyo);
    else Tweens::LocalScale(t, {2, 2, 2}, 0.4f).SetLoops(-1, LoopType::Restart).SetEase(Ease::InOutSine);
  }
  for (float& v : values) Tweens::To(&v, [&v] { return v; }, [&v](float x) { v = x; }, 1, 0.5f).SetLoops(-1);
  TweenSystem& sys = TweenSystem::Get();
  sys.AnimateStep(0.01f, 0.01f);  // first updates read the start values

  gAllocations = 0;
  gCounting = true;
  for (int frame = 0; frame < 300; ++frame) sys.AnimateStep(1.f / 60.f, 1.f / 60.f);
  gCounting = false;
  EXPECT_EQ(gAllocations.load(), 0);
  EXPECT_EQ(Tweens::ActiveCount(), 60);

  // The counter does see allocations: a setter with a large capture is stored on the heap.
  gCounting = true;
  Tweens::To(&values[0], [&values] { return values[0]; },
             [&values, &objects, &sys](float x) { values[0] = x + float(objects.size() + sys.capacity()); }, 1, 1);
  gCounting = false;
  EXPECT_GT(gAllocations.load(), 0);
  Engine::Get().Reset();
}

}  // namespace
}  // namespace pl
