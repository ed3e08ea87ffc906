// The simulated network's own thread: it makes the listener calls of one delivery, in
// order, while the main thread waits, so that every callback comes from a thread other
// than the main one and yet lands in a known frame. Built without threads, the calls are
// made in the same order on the calling thread.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace pl::ads {

class CallbackThread {
 public:
  // Starts the thread; it lives until the object is destroyed.
  CallbackThread();
  ~CallbackThread();
  CallbackThread(const CallbackThread&) = delete;
  CallbackThread& operator=(const CallbackThread&) = delete;

  // Runs every call of `calls` on the thread, in order, and returns once the last has
  // returned; `calls` is left empty. A call that throws is reported on stderr and the
  // rest still run. Call from one thread at a time.
  void Run(std::vector<std::function<void()>>& calls);
  // Identity of the thread (for tests).
  std::thread::id id() const { return thread_.get_id(); }

 private:
  void loop();
  static void runAll(std::vector<std::function<void()>>& calls);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::function<void()>>* work_ = nullptr;  // set while a delivery runs
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace pl::ads
