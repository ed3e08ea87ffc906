// Lifecycle order of components through creation, activation, destruction and scene loads.
#include "recorder.h"

using namespace pl;
using namespace pl::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The ordering test creates Late first, so only these values, -10 before 10, can put Early ahead
// in both the Start and the Update pass.
struct Early : Component {
  static constexpr int executionOrder = -10;
  void Start() override { Journal().push_back("Early.Start"); }
  void Update() override { Journal().push_back("Early.Update"); }
};
struct Late : Component {
  static constexpr int executionOrder = 10;
  void Start() override { Journal().push_back("Late.Start"); }
  void Update() override { Journal().push_back("Late.Update"); }
};

class LifecycleTest : public EngineTest {};

TEST_F(LifecycleTest, CreationRunsAwakeAndEnableAtOnceAndStartOnceBeforeFirstUpdate) {
  auto& go = GameObject::Create("a");
  go.AddComponent<Recorder>("a");
  EXPECT_THAT(Journal(), ElementsAre("a.Awake", "a.OnEnable"));
  // Awake and OnEnable ran inside AddComponent, before any frame. Clearing them here leaves a list
  // of frame callbacks only, where two frames must give one Start and two Update/LateUpdate pairs.
  Journal().clear();
  Frames(2);
  EXPECT_THAT(Journal(), ElementsAre("a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilActivation) {
  auto& go = GameObject::Create("a");
  go.SetActive(false);
  auto& r = go.AddComponent<Recorder>("a");
  // Keeps Update and LateUpdate out of the journal, so the lists below hold only the one-off
  // callbacks.
  r.recordUpdates = false;
  Frames(1);
  EXPECT_THAT(Journal(), IsEmpty());
  go.SetActive(true);
  EXPECT_THAT(Journal(), ElementsAre("a.Awake", "a.OnEnable"));
  // The journal is not cleared here, so the last list covers both activations: the second adds
  // OnDisable and OnEnable but no second Awake. Start comes once, with the first active frame.
  go.SetActive(false);
  go.SetActive(true);
  Frames(1);
  EXPECT_THAT(Journal(), ElementsAre("a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable", "a.Start"));
}

TEST_F(LifecycleTest, ParentDeactivationMidFrameDisablesChildrenAndSkipsTheirUpdate) {
  auto& parent = GameObject::Create("p");
  auto& child = GameObject::Create("c", &parent.transform());
  auto& killer = GameObject::Create("k").AddComponent<Recorder>("k");
  // The child's recorder is added before the parent's, so the parent-first order expected below
  // has to come from the hierarchy and not from the order the components were added.
  child.AddComponent<Recorder>("c");
  parent.AddComponent<Recorder>("p");
  Frames(1);
  Journal().clear();
  // The killer's component was added first, so it updates first.
  killer.recordUpdates = false;
  // Runs inside the Update pass, before c and p have had their turn. Both are already disabled
  // when the pass would reach them, so neither Update nor LateUpdate appears for them in that
  // frame.
  killer.onUpdate = [&] { parent.SetActive(false); };
  Frames(1);
  EXPECT_THAT(Journal(), ElementsAre("p.OnDisable", "c.OnDisable"));
  Journal().clear();
  killer.onUpdate = nullptr;
  parent.SetActive(true);
  EXPECT_THAT(Journal(), ElementsAre("p.OnEnable", "c.OnEnable"));
  EXPECT_TRUE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
}

TEST_F(LifecycleTest, ComponentEnabledDuringUpdateStartsBeforeLateUpdateAndUpdatesNextFrame) {
  auto& a = GameObject::Create("a").AddComponent<Recorder>("a");
  auto& b = GameObject::Create("b").AddComponent<Recorder>("b");
  // Switched off before its first frame, b has had Awake but not Start, so Start is still owed
  // when a enables it later.
  b.SetEnabled(false);
  Frames(1);
  Journal().clear();
  a.recordUpdates = false;
  a.onUpdate = [&] { b.SetEnabled(true); a.onUpdate = nullptr; };
  Frames(1);
  // b misses the Update pass that was already running when it was enabled, yet its Start must
  // still come before its first LateUpdate.
  EXPECT_THAT(Journal(), ElementsAre("b.OnEnable", "b.Start", "b.LateUpdate"));
  Journal().clear();
  Frames(1);
  EXPECT_THAT(Journal(), ElementsAre("b.Update", "b.LateUpdate"));
}

TEST_F(LifecycleTest, DestroyIsQueuedToTheEndOfTheFrameAndRunsDisableThenDestroy) {
  auto& parent = GameObject::Create("p");
  auto& child = GameObject::Create("c", &parent.transform());
  child.AddComponent<Recorder>("c").recordUpdates = false;
  auto& pr = parent.AddComponent<Recorder>("p");
  Ref<GameObject> childRef(child);
  Frames(1);
  Journal().clear();
  pr.recordUpdates = false;
  pr.onUpdate = [&] {
    GameObject::Destroy(parent);
    // Written after Destroy returns. Its place ahead of p.OnDisable is what proves that Destroy
    // only queues the object and runs no callback itself.
    Journal().push_back("destroy requested");
  };
  Frames(1);
  // The whole subtree is disabled before any of it is destroyed, parent first in both rounds. Only
  // the parent was named in the Destroy call; the child goes with it.
  EXPECT_THAT(Journal(), ElementsAre("destroy requested", "p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"));
  EXPECT_FALSE(childRef);
  EXPECT_EQ(Engine::Get().objectCount(), 0);
}

TEST_F(LifecycleTest, ExecutionOrderSortsStartAndUpdateAcrossTypes) {
  GameObject::Create("l").AddComponent<Late>();
  GameObject::Create("e").AddComponent<Early>();
  Frames(1);
  EXPECT_THAT(Journal(), ElementsAre("Early.Start", "Late.Start", "Early.Update", "Late.Update"));
}

TEST_F(LifecycleTest, ThrowingUpdateIsReportedAndOthersStillRun) {
  auto& a = GameObject::Create("a").AddComponent<Recorder>("a");
  GameObject::Create("b").AddComponent<Recorder>("b");
  a.onUpdate = [] { throw MissingReference("ball"); };
  // The hook already throws in this frame too. Running it before the capture takes both Start
  // calls and the first report out of what is checked below.
  Frames(1);
  Journal().clear();
  ::testing::internal::CaptureStderr();
  Frames(1);
  const std::string err = ::testing::internal::GetCapturedStderr();
  // a.LateUpdate is still expected: an exception ends that one callback, and the component stays
  // enabled and keeps its place in the later passes.
  EXPECT_THAT(Journal(), ElementsAre("a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"));
  EXPECT_NE(err.find("error: ball (Recorder.Update)"), std::string::npos) << err;
}

TEST_F(LifecycleTest, DereferencingANullRefThrowsMissingReference) {
  Ref<GameObject> none;
  EXPECT_THROW(none->SetActive(true), MissingReference);
  auto& go = GameObject::Create("x");
  Ref<GameObject> r(go);
  EXPECT_EQ(r.get(), &go);
  GameObject::Destroy(go);
  EXPECT_TRUE(r);  // still alive until the end of the frame
  Frames(1);
  EXPECT_FALSE(r);
  EXPECT_THROW(r->SetActive(false), MissingReference);
}

TEST_F(LifecycleTest, SceneLoadDestroysTheOldSceneKeepsKeptObjectsAndNullsRefs) {
  Ref<Recorder> first;
  Ref<GameObject> kept;
  SceneManager::Register(0, {"first", nullptr, [&] {
    first = &GameObject::Create("one").AddComponent<Recorder>("one");
    auto& k = GameObject::Create("keeper");
    GameObject::DontDestroyOnLoad(k);
    kept = &k;
  }});
  SceneManager::Register(1, {"second", nullptr, [&] {
    GameObject::Create("two").AddComponent<Recorder>("two");
  }});
  // Outside a frame the load builds the scene before it returns, so `first` can be dereferenced on
  // the next line.
  SceneManager::LoadScene(0);
  first->recordUpdates = false;
  // The request comes from a component of the scene being replaced. "load requested" must precede
  // one.OnDisable, because the switch waits until this Update has returned; otherwise the running
  // component would be destroyed under its own call.
  first->onUpdate = [] { SceneManager::LoadScene(1); Journal().push_back("load requested"); };
  Frames(1);
  EXPECT_THAT(Journal(), ElementsAre("one.Awake", "one.OnEnable", "one.Start", "load requested",
                                     "one.OnDisable", "one.OnDestroy", "two.Awake", "two.OnEnable"));
  EXPECT_FALSE(first);
  EXPECT_TRUE(kept);
  EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
}

// What a load builds inactive finishes its set-up when first switched on: those first
// activations are counted (the allocation checks allow them), nothing made in play is.
TEST_F(LifecycleTest, FirstActivationsOfWhatALoadBuiltAreCounted) {
  Ref<GameObject> team;
  SceneManager::Register(4, {"teams", nullptr, [&] {
    GameObject::Create("pitch").AddComponent<Recorder>("pitch");
    auto& t = GameObject::Create("team");
    t.SetActive(false);
    t.AddComponent<Recorder>("player").recordUpdates = false;
    t.AddComponent<Recorder>("shirt").recordUpdates = false;
    team = &t;
  }});
  // Taken as a base, so the checks measure differences and don't depend on what was counted
  // earlier.
  const long long before = SceneManager::firstActivationCount();
  SceneManager::LoadScene(4);
  EXPECT_EQ(SceneManager::firstActivationCount(), before + 1) << "the pitch, active when built";
  Frames(1);
  team->SetActive(true);
  // The count goes by component, not by object: 1 for the pitch recorder, then 2 for the two
  // recorders on the team, gives 3.
  EXPECT_EQ(SceneManager::firstActivationCount(), before + 3);
  team->SetActive(false);
  team->SetActive(true);
  GameObject::Create("made in play").AddComponent<Recorder>("late");
  EXPECT_EQ(SceneManager::firstActivationCount(), before + 3) << "switched on again, or made in play";
}

TEST_F(LifecycleTest, AsyncLoadReportsProgressAndSwitchesOnTheMainThread) {
  // Holds the worker in its preparation step until the test lets go, so "not done after two
  // frames" doesn't depend on thread timing. The flag is shared with the registered function,
  // which keeps it alive for as long as the worker may read it.
  auto release = std::make_shared<std::atomic<bool>>(false);
  SceneManager::Register(3, {"async", [release] { while (!*release) std::this_thread::yield(); },
                             [] { GameObject::Create("built"); }});
  AsyncOperation op = SceneManager::LoadSceneAsync(3);
  Frames(2);
  EXPECT_FALSE(op.isDone());
  EXPECT_LT(op.progress(), 0.9f);
  *release = true;
  // Frames must keep running, since the switch happens in one of them. The limit of 5000 turns,
  // each sleeping at least 1 ms, makes a stuck load fail the test instead of hanging it.
  for (int i = 0; i < 5000 && !op.isDone(); ++i) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(op.isDone());
  EXPECT_FLOAT_EQ(op.progress(), 1.f);
  EXPECT_NE(GameObject::Find("built"), nullptr);
}

TEST_F(LifecycleTest, ContentPreparedInTheBackgroundSwitchesNothing) {
  auto made = std::make_shared<std::atomic<int>>(0);
  SceneManager::Register(5, {"early", [made] { ++*made; }, [] { GameObject::Create("early built"); }});
  const int scene = SceneManager::activeSceneIndex();
  SceneManager::PrepareInBackground(5);
  SceneManager::PrepareInBackground(99);  // no such scene: nothing
  Frames(3);
  Engine::Get().Reset();  // joins the worker
  // Safe to read as final only after the join above. The count of 1 means the preparation function
  // ran once, while the missing "early built" object below means the build function did not.
  EXPECT_EQ(*made, 1);
  EXPECT_EQ(SceneManager::activeSceneIndex(), scene);
  EXPECT_EQ(GameObject::Find("early built"), nullptr);
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDisables) {
  auto& inactive = GameObject::Create("off");
  inactive.SetActive(false);
  auto& go = GameObject::Create("x");
  go.AddComponent<Recorder>("x").recordUpdates = false;
  Journal().clear();
  // x is never switched off itself; gaining an inactive ancestor is enough to disable its
  // components, and at once, without a frame.
  go.transform().SetParent(&inactive.transform());
  EXPECT_THAT(Journal(), ElementsAre("x.OnDisable"));
  EXPECT_FALSE(go.activeInHierarchy());
}

}  // namespace

namespace {

// A system that registers another system from inside its own step.
struct Joiner : pl::EngineSystem {
  // Not owned. While it is set, every step registers it again, so the counter is added a second
  // time in the second frame.
  pl::EngineSystem* other = nullptr;
  int steps = 0;
  void AnimateStep(float, float) override {
    ++steps;
    if (other) pl::Engine::Get().AddSystem(other, 1);
  }
};
struct Counter : pl::EngineSystem {
  int steps = 0;
  void AnimateStep(float, float) override { ++steps; }
};

TEST_F(LifecycleTest, SystemsAddedDuringAStepJoinFromTheNextStep) {
  Joiner joiner;
  Counter counter;
  joiner.other = &counter;
  Engine::Get().AddSystem(&joiner, 0);
  Frames(1);
  EXPECT_EQ(joiner.steps, 1);
  EXPECT_EQ(counter.steps, 0);
  Frames(1);
  EXPECT_EQ(counter.steps, 1);
  // Both systems are locals of this test, so they have to leave the engine before it returns. One
  // removal must be enough for the counter although it was added twice: its count stays at 1 in
  // the frame that follows.
  Engine::Get().RemoveSystem(&joiner);
  Engine::Get().RemoveSystem(&counter);
  Frames(1);
  EXPECT_EQ(counter.steps, 1);
}

}  // namespace

namespace {

TEST_F(LifecycleTest, DeterministicLoadsSwitchOnTheFrameAfterTheRequest) {
  // The 30 ms sleep is there to make the preparation outlast the first frame, so that the second
  // one really has to wait for it.
  SceneManager::Register(4, {"slow", [] { std::this_thread::sleep_for(std::chrono::milliseconds(30)); },
                             [] { GameObject::Create("slow built"); }});
  Engine::Get().SetDeterministicLoads(true);
  AsyncOperation op = SceneManager::LoadSceneAsync(4);
  Frames(1);  // the request's own frame: the worker may still run
  EXPECT_FALSE(op.isDone());
  Frames(1);  // the next frame waits for it and switches
  EXPECT_TRUE(op.isDone());
  EXPECT_NE(GameObject::Find("slow built"), nullptr);
  // The engine is one shared instance, so the setting is put back for the tests that follow.
  Engine::Get().SetDeterministicLoads(false);
}

}  // namespace

namespace {

TEST_F(LifecycleTest, DestroyingAComponentTwiceInOneFrameDestroysItOnce) {
  auto& go = GameObject::Create("a");
  auto& r = go.AddComponent<Recorder>("a");
  r.recordUpdates = false;
  Frames(1);
  Journal().clear();
  GameObject::Destroy(r);
  // The reference is still valid here, because the first call only queued the component; it is
  // freed at the end of the frame.
  GameObject::Destroy(r);
  Frames(1);
  EXPECT_THAT(Journal(), ElementsAre("a.OnDisable", "a.OnDestroy"));
  EXPECT_TRUE(go.components().empty());
}

}  // namespace

namespace {

// Destroys its parent from its own OnDestroy.
struct TakesParentAlong : Component {
  void OnDestroy() override {
    // The child is still attached while its OnDestroy runs, so its parent can be found. This
    // queues a new destruction while the queue is already being worked through.
    if (Transform* p = transform().parent()) GameObject::Destroy(p->gameObject());
  }
};

TEST_F(LifecycleTest, AParentDestroyedFromAChildsOnDestroyGoesNextFrameWithoutTheFreedChild) {
  auto& parent = GameObject::Create("p");
  parent.AddComponent<Recorder>("p").recordUpdates = false;
  auto& child = GameObject::Create("c", &parent.transform());
  child.AddComponent<TakesParentAlong>();
  Frames(1);
  Journal().clear();
  GameObject::Destroy(child);
  Frames(1);
  // The parent outlives this frame, so it can still be asked. It must have dropped the freed child
  // by now, or its own destruction in the next frame would walk into freed memory.
  EXPECT_EQ(parent.transform().childCount(), 0);
  Frames(1);
  EXPECT_THAT(Journal(), ElementsAre("p.OnDisable", "p.OnDestroy"));
  EXPECT_EQ(Engine::Get().objectCount(), 0);
}

}  // namespace
