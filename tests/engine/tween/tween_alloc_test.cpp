// Running tweens allocate nothing: the counting allocator around the tween step.
#include "engine/core/engine.h"
#include "engine/tween/tween_system.h"
#include "platform/tween.h"

#include <gtest/gtest.h>

#include "engine/core/alloc_counter.h"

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

  long long before = alloc::ThisThread();
  for (int frame = 0; frame < 300; ++frame) sys.AnimateStep(1.f / 60.f, 1.f / 60.f);
  EXPECT_EQ(alloc::ThisThread() - before, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 60);

  // The counter does see allocations: a setter with a large capture is stored on the heap.
  before = alloc::ThisThread();
  Tweens::To(&values[0], [&values] { return values[0]; },
             [&values, &objects, &sys](float x) { values[0] = x + float(objects.size() + sys.capacity()); }, 1, 1);
  EXPECT_GT(alloc::ThisThread() - before, 0);
  Engine::Get().Reset();
}

}  // namespace
}  // namespace pl
