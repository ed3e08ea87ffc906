/*
 * Hands a batch of listener calls to one worker thread and blocks the caller until the batch is
 * done. Run publishes a pointer to the caller's vector in work_, and loop runs the calls and sets
 * work_ back to null, which releases Run. Both sides wait on the same condition variable, each
 * with its own predicate, and mutex_ guards work_ and stop_.
 */
#include "engine/ads/callback_thread.h"

#include "platform/engine.h"

#include <exception>

namespace pl::ads {

void CallbackThread::runAll(std::vector<std::function<void()>>& calls) {
  for (auto& call : calls) {
    try {
      call();
    } catch (const std::exception& e) {
      ReportError(e.what(), "AdsSdk", "listener");
    }
  }
}

#if PL_THREADS

CallbackThread::CallbackThread() : thread_([this] { loop(); }) {}

CallbackThread::~CallbackThread() {
  {
    // Setting stop_ under the lock keeps the worker from missing the wake-up between testing its
    // predicate and going to sleep.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void CallbackThread::Run(std::vector<std::function<void()>>& calls) {
  if (calls.empty()) return;
  std::unique_lock lock(mutex_);
  work_ = &calls;
  wake_.notify_all();
  wake_.wait(lock, [this] { return work_ == nullptr; });
  calls.clear();
}

void CallbackThread::loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || work_ != nullptr; });
    if (work_) {
      // The main thread waits for this delivery; the lock is free for nobody else.
      lock.unlock();
      runAll(*work_);
      lock.lock();
      work_ = nullptr;
      wake_.notify_all();
      continue;
    }
    if (stop_) return;
  }
}

#else  // the main-thread form

CallbackThread::CallbackThread() = default;
CallbackThread::~CallbackThread() = default;

void CallbackThread::Run(std::vector<std::function<void()>>& calls) {
  runAll(calls);
  calls.clear();
}

void CallbackThread::loop() {}

#endif

}  // namespace pl::ads
