#include "tools/task_handler.h"

#include <utility>

namespace game {
using namespace pl;

TaskRunner::TaskRunner(bool isExecuted, TimerTask task)
    : Task(std::move(task)), StartTime(Time::time), IsExecuted(isExecuted) {}

void TaskHandler::AddTask(float delay, bool isRepeatable, std::function<void()> task) {
  AddTask(TimerTask{std::move(task), delay, isRepeatable});
}

void TaskHandler::AddTask(TimerTask task) { tasks.emplace_back(false, std::move(task)); }

void TaskHandler::CheckTask() {
  // A nested scan would remove entries under the outer one.
  if (scanning_) return;
  struct ScanFlag {
    ScanFlag() { scanning_ = true; }
    ~ScanFlag() { scanning_ = false; }
  } flag;
  // The length is read again at every step: entries appended by an action are scanned too.
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    TaskRunner& entry = tasks[i];
    if (entry.IsExecuted) continue;
    if (!(entry.Task.Delay <= Time::time - entry.StartTime)) continue;
    // Appending to a deque keeps references to its elements, so `entry` stays valid
    // while its action adds tasks.
    if (entry.Task.Task) Guarded("TaskHandler", "Task", entry.Task.Task);
    if (entry.Task.IsRepeatble) {
      entry.IsExecuted = false;
      entry.StartTime = Time::time;
    } else {
      entry.IsExecuted = true;
      tasks.erase(tasks.begin() + static_cast<std::ptrdiff_t>(i));
      // No step back: the entry that moved into index i is examined in the next scan.
    }
  }
}

void TaskHandler::Update() { CheckTask(); }

}  // namespace game
