// A music loop made over several preparation steps: each step renders a share of its
// notes, and Take gives the loop, rendering what no step did. Once taken, the steps do
// nothing (the scene keeps the clip). Thread-safe.
#pragma once

#include "content/core/sounds.h"

#include <cstddef>
#include <mutex>
#include <optional>

namespace pl::scenes {

class MusicInSteps {
 public:
  // Steps a loop is made in: a share each of a few milliseconds in a browser.
  static constexpr std::size_t kParts = 6;

  explicit MusicInSteps(content::Music music) : music_(music) {}

  // Renders the next share of the notes.
  void Advance() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (taken_) return;
    if (!synthesis_) synthesis_.emplace(music_);
    synthesis_->Advance((synthesis_->noteCount() + kParts - 1) / kParts);
  }

  SoundData Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!synthesis_) synthesis_.emplace(music_);
    SoundData made = synthesis_->Finish();
    synthesis_.reset();
    taken_ = true;
    return made;
  }

 private:
  std::mutex mutex_;
  content::Music music_;
  std::optional<content::MusicSynthesis> synthesis_;
  bool taken_ = false;
};

}  // namespace pl::scenes
