// Content made piece by piece: each piece is a preparation step of its own (on the
// loading thread, or between frames without threads), and a load that did not prepare
// makes the missing pieces at once. The finished whole is shared by every load.
// Thread-safe: a piece is made under the lock, once.
#pragma once

#include "platform/engine.h"

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace pl::scenes {

template <class T>
class PiecewiseContent {
 public:
  using Piece = std::function<void(T&)>;
  explicit PiecewiseContent(std::vector<Piece> pieces) : pieces_(std::move(pieces)), made_(pieces_.size(), false) {}

  // One step per piece, appended to `steps`.
  void AddSteps(PrepareSteps& steps) {
    for (std::size_t i = 0; i < pieces_.size(); ++i)
      steps.Add([this, i] {
        std::lock_guard<std::mutex> lock(mutex_);
        make(i);
      });
  }

  // The whole, made complete first if a piece is missing.
  std::shared_ptr<const T> Get() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!whole_) {
      for (std::size_t i = 0; i < pieces_.size(); ++i) make(i);
      whole_ = std::make_shared<const T>(std::move(making_));
    }
    return whole_;
  }

 private:
  void make(std::size_t i) {
    if (made_[i] || whole_) return;
    pieces_[i](making_);
    made_[i] = true;
  }

  std::mutex mutex_;
  std::vector<Piece> pieces_;
  std::vector<bool> made_;
  T making_{};
  std::shared_ptr<const T> whole_;
};

}  // namespace pl::scenes
