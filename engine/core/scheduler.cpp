// Scheduled calls (Invoke, InvokeRepeating) and routines (C++20 coroutines).
#include "engine/core/engine_impl.h"

#include <algorithm>
#include <cstring>

namespace pl {

namespace {
Engine::Impl& E() { return Engine::Get().impl(); }
// Tolerance for comparing accumulated clocks with due times.
constexpr double kClockEpsilon = 1e-6;

detail::RoutineWait& currentWait() {
  // await_transform runs inside a resume or a start, so a routine is current. The
  // fallback is the engine's own (not a function's static, whose first use would
  // register its destructor at exit in the middle of play).
  auto& e = E();
  if (!e.currentRoutine) return e.noRoutineWait;
  return e.currentRoutine->handle.promise().wait;
}

// The frame in which something is being scheduled; between frames it belongs to the
// frame that just ended, so that "next frame" is the coming one.
int schedulingFrame() {
  auto& e = E();
  // If frame 8 is the coming one, work scheduled before it is stamped 7 and may run in frame 8.
  // Work scheduled during frame 8 is stamped 8 and has to wait for frame 9.
  return e.phase == 0 ? e.frame - 1 : e.frame;
}

void stampWait() {
  auto& e = E();
  // The stamp goes to the record that step() is running, which is a copy, so the callers of step()
  // write frameWaited back to the stored routine.
  if (e.currentRoutine) e.currentRoutine->frameWaited = schedulingFrame();
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Scheduled calls

void Component::scheduleCall(std::function<void()> fn, float delay, float rate, const char* label) {
  auto& e = E();
  ScheduledCall c;
  // The life token is shared with the call, so runScheduled can tell that the component is gone
  // without touching the raw pointer.
  c.life = life();
  c.component = this;
  c.fn = std::move(fn);
  // A negative delay counts as zero, yet the call still waits for a later frame because of
  // frameQueued.
  c.due = e.time + std::max(0.f, delay);
  c.rate = rate;
  c.frameQueued = schedulingFrame();
  c.seq = e.nextSeq++;
  c.label = label;
  e.calls.push_back(std::move(c));
}

// Stores the raw bytes of a member function pointer together with a thunk that knows its real
// type, where scheduleCall stores a std::function. runScheduled picks the thunk whenever one is
// set.
void Component::scheduleMember(void (*thunk)(Component*, const void*), const void* method, std::size_t size,
                               float delay, float rate) {
  auto& e = E();
  ScheduledCall c;
  static_assert(sizeof c.method >= sizeof(void (Component::*)()), "member pointers fit inline");
  // The assertion above covers pointers to members of Component itself; the size actually passed
  // in is checked at run time before the copy.
  if (size > sizeof c.method) throw std::logic_error("member function pointer too large to schedule");
  c.life = life();
  c.component = this;
  c.thunk = thunk;
  std::memcpy(c.method, method, size);
  c.due = e.time + std::max(0.f, delay);
  c.rate = rate;
  c.frameQueued = schedulingFrame();
  c.seq = e.nextSeq++;
  c.label = "Invoke";
  e.calls.push_back(std::move(c));
}

void Engine::Impl::runScheduled() {
  // While the game is paused no call runs, and due calls stay in the list.
  if (Time::timeScale <= 0.f || calls.empty()) return;
  // Indices are collected before anything runs. New calls are appended and erasing waits until the
  // end, so the indices stay valid and a call scheduled in this pass does not run in it.
  dueCalls.clear();
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const auto& c = calls[i];
    // The tolerance absorbs rounding in the accumulated clock: a call due at 1.0 already runs at
    // 0.9999995.
    if (!c.done && c.frameQueued < frame && c.due <= time + kClockEpsilon) dueCalls.push_back(i);
  }
  std::sort(dueCalls.begin(), dueCalls.end(), [this](std::size_t a, std::size_t b) {
    // Calls run in order of due time, and those due together run in the order they were scheduled.
    if (calls[a].due != calls[b].due) return calls[a].due < calls[b].due;
    return calls[a].seq < calls[b].seq;
  });
  for (std::size_t idx : dueCalls) {
    // An earlier call in this pass may have destroyed the component. The life token is tested
    // first, because the component pointer may only be followed while it is alive.
    if (!calls[idx].life->alive || calls[idx].component->destroying_) {
      calls[idx].done = true;
      continue;
    }
    // Calls may schedule more calls (growing the vector): run from moved-out copies.
    std::function<void()> fn = std::move(calls[idx].fn);
    auto* thunk = calls[idx].thunk;
    alignas(void*) unsigned char method[sizeof calls[idx].method];
    std::memcpy(method, calls[idx].method, sizeof method);
    Component* comp = calls[idx].component;
    const char* label = calls[idx].label;
    try {
      if (thunk) thunk(comp, method);
      else fn();
    } catch (const std::exception& ex) {
      ReportError(ex.what(), comp->typeName(), label);
    }
    // Looked up afresh, since the callback may have grown the vector and moved its elements.
    ScheduledCall& c = calls[idx];
    if (c.rate > 0 && c.life->alive) {
      c.fn = std::move(fn);
      // Counting from the due time rather than the current time avoids drift: due at 1.0 with rate
      // 0.5 and run at 1.02, the next is due at 1.5. A call that has fallen behind catches up by
      // one run per pass.
      c.due += c.rate;
    } else {
      c.done = true;
    }
  }
  std::erase_if(calls, [](const ScheduledCall& c) { return c.done || !c.life->alive; });
}

// ---------------------------------------------------------------------------------------
// Routines

Coroutine::promise_type::Awaiter Coroutine::promise_type::await_transform(NextFrame) {
  auto& w = currentWait();
  w.kind = detail::RoutineWait::Frame;
  stampWait();
  return {};
}

Coroutine::promise_type::Awaiter Coroutine::promise_type::await_transform(WaitForSeconds s) {
  auto& w = currentWait();
  w.kind = detail::RoutineWait::GameTime;
  // The wait is stored as an absolute time on the game clock, so ready() needs just one
  // comparison.
  w.until = E().time + s.seconds;
  stampWait();
  return {};
}

Coroutine::promise_type::Awaiter Coroutine::promise_type::await_transform(WaitForSecondsRealtime s) {
  auto& w = currentWait();
  w.kind = detail::RoutineWait::RealTime;
  // This clock is compared without looking at timeScale, so the wait also ends while the game is
  // paused.
  w.until = E().realtime + s.seconds;
  stampWait();
  return {};
}

Coroutine::promise_type::Awaiter Coroutine::promise_type::await_transform(WaitUntil u) {
  auto& w = currentWait();
  w.kind = detail::RoutineWait::Until;
  w.predicate = std::move(u.predicate);
  stampWait();
  return {};
}

Coroutine::promise_type::Awaiter Coroutine::promise_type::await_transform(const AsyncOperation& op) {
  auto& w = currentWait();
  w.kind = detail::RoutineWait::Async;
  // The routine shares the operation's state, so the awaited AsyncOperation object itself need not
  // outlive the wait.
  w.async = op.state();
  stampWait();
  return {};
}

namespace {
// Resumes a routine once; returns false when it ended (finished or threw).
bool step(Engine::Impl& e, Routine& r) {
  // A routine may start another one, which nests step(); the outer routine must become current
  // again afterwards so that its next wait is stored in the right place.
  Routine* prev = e.currentRoutine;
  e.currentRoutine = &r;
  r.running = true;
  // The old wait is cleared before resuming; the next co_await fills it in again.
  r.handle.promise().wait.kind = detail::RoutineWait::None;
  r.handle.resume();
  r.running = false;
  e.currentRoutine = prev;
  auto& p = r.handle.promise();
  if (p.error) {
    try {
      // Rethrowing is how the stored exception gives up its message. The routine counts as ended
      // after it.
      std::rethrow_exception(p.error);
    } catch (const std::exception& ex) {
      ReportError(ex.what(), r.component->typeName(), r.label);
    } catch (...) {
      ReportError("unknown exception", r.component->typeName(), r.label);
    }
    return false;
  }
  return !r.handle.done();
}

bool ready(const Engine::Impl& e, const Routine& r) {
  const auto& w = r.handle.promise().wait;
  // A wait made in frame 8 is first checked in frame 9, even if its time or condition is already
  // met.
  if (r.frameWaited >= e.frame) return false;  // waits count from the next frame
  switch (w.kind) {
    case detail::RoutineWait::None:
    case detail::RoutineWait::Frame:
      return true;
    case detail::RoutineWait::GameTime:
      // A paused game holds the routine back even when its time has been reached.
      return Time::timeScale > 0.f && e.time + kClockEpsilon >= w.until;
    case detail::RoutineWait::RealTime:
      return e.realtime + kClockEpsilon >= w.until;
    case detail::RoutineWait::Until:
      // An empty predicate counts as fulfilled, and so does a missing operation state below.
      return !w.predicate || w.predicate();
    case detail::RoutineWait::Async:
      return !w.async || w.async->done.load();
  }
  return true;
}
}  // namespace

CoroutineHandle Component::StartCoroutine(Coroutine routine, const char* label) {
  auto& e = E();
  // The handle now belongs to this function, so each way out must either destroy it or hand it to
  // the routine list.
  Coroutine::Handle h = routine.release();
  if (!h) return {};
  if (!owner_->activeInHierarchy()) {
    // Routines cannot start on inactive objects.
    Debug::LogWarning("coroutine " + std::string(label) + " not started: " + owner_->name + " is inactive");
    h.destroy();
    return {};
  }
  Routine r;
  r.id = e.nextRoutineId++;
  r.life = life();
  r.component = this;
  r.object = owner_;
  r.handle = h;
  r.label = label;
  r.frameWaited = schedulingFrame();
  e.routines.push_back(std::move(r));
  const std::uint64_t id = e.routines.back().id;
  // Run up to the first wait. The vector may grow inside; find the routine again after.
  Routine copy = e.routines.back();
  bool alive = step(e, copy);
  // The record is found by id, because the routine may have started others and so moved the
  // vector's elements.
  for (auto& rr : e.routines)
    if (rr.id == id) {
      rr.frameWaited = copy.frameWaited;
      if (!alive) rr.dead = true;
      break;
    }
  return CoroutineHandle{id};
}

void Component::StopCoroutine(CoroutineHandle handle) {
  if (!handle) return;
  // Only routines started by this component can be stopped through its handle. The mark takes
  // effect in runRoutines, so a routine that stops itself still runs on to its next wait.
  for (auto& r : E().routines)
    if (r.id == handle.id && r.component == this) r.dead = true;
}

void Component::StopAllCoroutines() {
  for (auto& r : E().routines)
    if (r.component == this) r.dead = true;
}

void Engine::Impl::runRoutines() {
  // The count is fixed up front: routines started during this pass have already run to their first
  // wait inside StartCoroutine.
  const std::size_t n = routines.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (routines[i].dead) continue;
    if (!routines[i].life->alive || routines[i].component->destroying_) {
      routines[i].dead = true;
      continue;
    }
    if (!ready(*this, routines[i])) continue;
    // step() may start new routines (growing the vector): work on a copy of the record.
    Routine r = routines[i];
    const bool alive = step(*this, r);
    routines[i].frameWaited = r.frameWaited;
    // The mark is only ever set here, so a stop requested from inside the routine survives the
    // step.
    if (!alive) routines[i].dead = true;
  }
  // Free ended routines that are not executing.
  for (auto& r : routines)
    if (r.dead && !r.running && r.handle) {
      r.handle.destroy();
      r.handle = {};
    }
  std::erase_if(routines, [](const Routine& r) { return !r.handle; });
}

}  // namespace pl
