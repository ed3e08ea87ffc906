// A small general-purpose scheduler on game time: code registers an action with a delay,
// once or repeating, and a TaskHandler component in the scene scans the list every frame
// and runs what is due. The list is class-wide and outlives scene loads; with no active
// TaskHandler in the loaded scene, due tasks wait.
//
//   TaskHandler::AddTask(2.f, false, [] { Debug::Log("two seconds later"); });
#pragma once

#include "platform/engine.h"

#include <deque>
#include <functional>

namespace game {

// What to run and when: an action, its delay in seconds of game time, and whether it
// runs again every `Delay` seconds instead of once. A plain value.
struct TimerTask {
  // The action (callable without arguments or result). An empty action is skipped.
  std::function<void()> Task;
  // Game seconds from the entry's start time until it is due.
  float Delay = 0.f;
  // Run again every Delay seconds (true) or once (false).
  bool IsRepeatble = false;
};

// One pending entry of the scheduler's list.
struct TaskRunner {
  // Builds an entry that starts now (StartTime = Time::time).
  TaskRunner(bool isExecuted, TimerTask task);

  // The task.
  TimerTask Task;
  // Game time in seconds when the entry was added or last ran.
  float StartTime = 0.f;
  // The entry has run and is finished (single tasks only).
  bool IsExecuted = false;
};

// The scene component that scans the class-wide task list once per frame (in Update).
class TaskHandler : public pl::Component {
 public:
  // Every pending entry, in order of addition; kept across scene loads. A deque so that
  // entries appended by a running action never move the entry being run.
  static inline std::deque<TaskRunner> tasks;

  // Adds a task built from the three values (see AddTask(TimerTask)).
  static void AddTask(float delay, bool isRepeatable, std::function<void()> task);
  // Appends an entry for `task`, not executed, starting at the current game time.
  static void AddTask(TimerTask task);

  // One scan of the list: runs every entry whose delay has passed since its start time;
  // a single task is then removed, a repeating one restarts from now. Entries appended by
  // an action are examined in the same scan; after a removal the entry that moved into
  // the freed index waits for the next scan. An action that throws is reported and
  // counts as run. A call from inside a running action does nothing.
  static void CheckTask();

  void Update() override;

 private:
  // True while CheckTask runs.
  static inline bool scanning_ = false;
};

}  // namespace game
