// Twenty-three animated rigs (two teams of eleven and a goalkeeper) as in a match: pose
// evaluation, cross-fades and root motion through their rigid bodies, per frame.
// Target: median under 100 µs per frame.
#include "content/rig/rig.h"
#include "engine/animation/animation_system.h"
#include "engine/core/engine.h"
#include "platform/physics.h"

#include <benchmark/benchmark.h>

using namespace pl;

namespace {

struct Match {
  std::vector<Animator*> animators;
  Match() {
    Engine::Get().Reset();
    const char* outfieldStates[] = {"run forward", "jog forward", "idle", "jog left", "jog backward", "idle look"};
    for (int i = 0; i < 22; ++i) {
      GameObject& go = GameObject::Create(i < 11 ? "TeamPlayer" : "opponent");
      go.transform().SetPosition({static_cast<float>(i % 11) * 6.f - 30.f, 0, i < 11 ? -10.f : 10.f});
      rig::Build(go, {});
      auto& body = go.AddComponent<Rigidbody>();
      body.SetUseGravity(false);
      Animator& a = go.AddComponent<Animator>(rig::OutfieldController());
      a.Play(outfieldStates[i % 6], static_cast<float>(i) * 0.13f);
      animators.push_back(&a);
    }
    GameObject& keeper = GameObject::Create("goalkeeper");
    rig::Build(keeper, {});
    keeper.AddComponent<Rigidbody>().SetIsKinematic(true);
    Animator& k = keeper.AddComponent<Animator>(rig::GoalkeeperController());
    animators.push_back(&k);
  }
  ~Match() { Engine::Get().Reset(); }
};

void BM_TwentyThreeRigs(benchmark::State& state) {
  Match match;
  auto& system = anim::AnimationSystem::Get();
  const float dt = 1.f / 60.f;
  int frame = 0;
  for (auto _ : state) {
    // Now and then a trigger, as play would: a kick, a run, a keeper's save.
    if (++frame % 30 == 0) {
      match.animators[frame / 30 % 22]->SetTrigger(frame % 60 ? rig::outfield::kKick : rig::outfield::kRunForward);
      match.animators[22]->SetTrigger(frame % 90 ? rig::keeper::kLeftDiving : rig::keeper::kIdle);
    }
    system.AnimateStep(dt, dt);
    benchmark::ClobberMemory();
  }
  state.counters["rigs"] = static_cast<double>(system.count());
}
BENCHMARK(BM_TwentyThreeRigs)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// One clip sampled into a pose buffer (the inner cost of every rig).
void BM_SampleRunClip(benchmark::State& state) {
  auto c = rig::OutfieldController();
  const auto& clip = *c->desc().states[c->StateIndex("run forward")].clip;
  std::vector<Quaternion> pose(clip.boneCount());
  Vector3 offset;
  float t = 0;
  for (auto _ : state) {
    t += 0.0167f;
    if (t > clip.length()) t -= clip.length();
    clip.Sample(t, pose, offset);
    benchmark::DoNotOptimize(pose.data());
  }
}
BENCHMARK(BM_SampleRunClip)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
