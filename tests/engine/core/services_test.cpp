// Events, random numbers, layers, the game log and pointer input.
#include "engine/core/alloc_counter.h"
#include "platform/input.h"
#include "recorder.h"

#include <set>

using namespace pl;
using namespace pl::testing;

namespace {

// Exercises small services through their public calls: event dispatch, seeded random numbers,
// layer names, the log observer and polled pointer input. Listener and Grower write what they
// receive into a vector owned by the test, so the order of dispatch can be compared as strings.
// Most of these tests run without the engine fixture, so those that touch global log or input
// state put it back themselves. Only the listener lifetime test needs the engine, because its
// component has to be destroyed by a frame.
struct Listener {
  std::vector<std::string>* out;
  std::string name;
  Event<int>* ev = nullptr;
  void On(int v) { out->push_back(name + std::to_string(v)); }
  void OnceThenLeave(int v) {
    out->push_back(name + "once" + std::to_string(v));
    // Removal goes by object and method together, so the same object's On stays registered. It
    // also happens while the event is calling this listener, and the listeners behind it must
    // still get that call.
    ev->RemoveListener(this, &Listener::OnceThenLeave);
  }
};

// The first Invoke gives a1, bonce1, b1: b's second listener is not skipped when its first one
// leaves. The second gives only a2 and b2.
TEST(EventTest, OrderRemovalByPairRemovalOfAllAndDuringACall) {
  std::vector<std::string> out;
  Event<int> ev;
  Listener a{&out, "a", &ev}, b{&out, "b", &ev};
  ev.AddListener(&a, &Listener::On);
  ev.AddListener(&b, &Listener::OnceThenLeave);
  ev.AddListener(&b, &Listener::On);
  ev.Invoke(1);
  ev.Invoke(2);
  EXPECT_EQ(out, (std::vector<std::string>{"a1", "bonce1", "b1", "a2", "b2"}));
  out.clear();
  ev.RemoveListener(&a, &Listener::On);
  ev.Invoke(3);
  EXPECT_EQ(out, std::vector<std::string>{"b3"});
  ev.RemoveAllListeners();
  ev.Invoke(4);
  EXPECT_EQ(out, std::vector<std::string>{"b3"});
  EXPECT_EQ(ev.listenerCount(), 0);
}

// A listener that adds many more while it runs (the list moves under it) finishes its
// call, and the new ones wait for the next call; with room reserved, adding member
// listeners allocates nothing.
struct Grower {
  std::vector<std::string>* out;
  Event<int>* ev;
  std::vector<Listener>* more;
  void Grow(int v) {
    for (Listener& l : *more) ev->AddListener(&l, &Listener::On);
    out->push_back("grew" + std::to_string(v));
  }
};

TEST(EventTest, ListenersAddedDuringACallWaitAndReservedRoomAddsWithoutAllocating) {
  std::vector<std::string> out;
  Event<int> ev;
  std::vector<Listener> more(40, Listener{&out, "m", &ev});
  Grower g{&out, &ev, &more};
  ev.AddListener(&g, &Grower::Grow);
  ev.Invoke(1);
  EXPECT_EQ(out, std::vector<std::string>{"grew1"});
  // Grow itself plus the 40 listeners it added; none of those 40 wrote an "m1" during the call
  // that added them.
  EXPECT_EQ(ev.listenerCount(), 41);

  Event<int> roomy;
  roomy.Reserve(40);
  // Without active counting the difference below would be zero whatever AddListener did, so the
  // test stops here instead of passing for nothing.
  ASSERT_TRUE(alloc::Counting());
  const long long before = alloc::ThisThread();
  for (Listener& l : more) roomy.AddListener(&l, &Listener::On);
  EXPECT_EQ(alloc::ThisThread() - before, 0);
  out.clear();
  roomy.Invoke(7);
  EXPECT_EQ(out.size(), 40u);
  EXPECT_EQ(out.front(), "m7");
}

TEST(EventTest, AThrowingListenerDoesNotStopTheOthers) {
  Event<> ev;
  int calls = 0;
  ev.AddListener([] { throw std::runtime_error("bad listener"); });
  ev.AddListener([&] { ++calls; });
  ::testing::internal::CaptureStderr();
  ev.Invoke();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(calls, 1);
  EXPECT_NE(err.find("bad listener"), std::string::npos);
}

TEST(RandomTest, RangesAndRepeatability) {
  Random::InitState(7);
  std::set<int> ints;
  // Both start at the far end of the offset range 0 to 1, so the draws have to pull them apart to
  // meet the limits below.
  float lo = 1, hi = 0;
  for (int i = 0; i < 20000; ++i) {
    ints.insert(Random::Range(0, 3));
    const float f = Random::Range(2.f, 3.f);
    lo = std::min(lo, f - 2.f);
    hi = std::max(hi, f - 2.f);
    ASSERT_GE(f, 2.f);
    ASSERT_LE(f, 3.f);
  }
  EXPECT_EQ(ints, (std::set<int>{0, 1, 2}));  // upper bound excluded
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
  // An empty integer range gives its lower bound.
  EXPECT_EQ(Random::Range(5, 5), 5);
  Random::InitState(99);
  // An integer draw followed by a float draw checks that both kinds repeat, in sequence, from the
  // same seed.
  const int a = Random::Range(0, 1000000);
  const float fa = Random::value();
  Random::InitState(99);
  EXPECT_EQ(Random::Range(0, 1000000), a);
  EXPECT_EQ(Random::value(), fa);
  EXPECT_EQ(Random::seed(), 99u);  // the seed stays readable after draws
}

// A repeated name returns the number it already has, and an unknown name gives -1. New names get 8
// or higher.
TEST(LayersTest, RegisterAndLookUpByName) {
  const int l = Layers::Register("players");
  EXPECT_GE(l, 8);
  EXPECT_EQ(Layers::NameToLayer("players"), l);
  EXPECT_EQ(Layers::Register("players"), l);
  EXPECT_EQ(Layers::LayerToName(0), "Default");
  EXPECT_EQ(Layers::NameToLayer("nope"), -1);
}

TEST(LogTest, ObserverSeesEveryLine) {
  std::vector<std::string> lines;
  SetLogEcho(false);
  SetLogObserver([&](std::string_view l) { lines.emplace_back(l); });
  Debug::Log("total goal : 3");
  // The observer holds a reference to the local vector, so it has to be cleared before the test
  // returns.
  SetLogObserver(nullptr);
  SetLogEcho(true);
  EXPECT_EQ(lines, std::vector<std::string>{"total goal : 3"});
}

}  // namespace

namespace {

struct Hearer : pl::Component {
  int heard = 0;
  void On() { ++heard; }
};

class EventLifetimeTest : public pl::testing::EngineTest {};

TEST_F(EventLifetimeTest, ADestroyedComponentsListenerIsDroppedNotCalled) {
  pl::Event<> longLived;  // outlives the scene, like a service's event
  auto& go = pl::GameObject::Create("h");
  auto& h = go.AddComponent<Hearer>();
  longLived.AddListener(&h, &Hearer::On);
  longLived.Invoke();
  EXPECT_EQ(h.heard, 1);
  pl::GameObject::Destroy(go);
  // Destruction takes effect during a frame. From here on h refers to a dead component, so the
  // test asks the event for its count and leaves h.heard alone.
  Frames(1);
  EXPECT_EQ(longLived.listenerCount(), 0);
  longLived.Invoke();  // would call into freed memory without the liveness check
}

}  // namespace

namespace {

// Queued pointer changes become visible at Poll, which plays the part of a frame: the pressed edge
// lasts for one poll, while the hold lasts until the release.
TEST(InputTest, PointerEdgesAndTheHorizontalAxis) {
  using pl::Input;
  using pl::InputFeed;
  InputFeed::Reset();
  InputFeed::MovePointer(100, 50);
  InputFeed::Poll();
  // A touch that lands far from the last position is a press, not a swipe.
  InputFeed::SetPointer(true, 500, 50);
  InputFeed::Poll();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f);
  InputFeed::SetPointer(true, 520, 50);
  InputFeed::Poll();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  // A move of 20 while held reads as 2, a tenth of the distance.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.f);
  EXPECT_EQ(Input::GetAxis("Mouse Y"), 0.f);
  // Down and up queued within one frame still read as a press, a hold and a release.
  InputFeed::SetPointer(false, 520, 50);
  InputFeed::Poll();
  InputFeed::SetPointer(true, 10, 10);
  InputFeed::SetPointer(false, 10, 10);
  InputFeed::Poll();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // The quick tap was shown as held for one poll although the pointer was already up; this poll
  // drops it.
  InputFeed::Poll();
  EXPECT_FALSE(Input::GetMouseButton(0));
  InputFeed::Reset();
}

}  // namespace
