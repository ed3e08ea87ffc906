#include "match/replay/replay_recorder.h"

#include "base/tags.h"
#include "match/game_manager.h"
#include "match/line_draw.h"
#include "match/players/goalkeeper.h"
#include "platform/input.h"

#include <algorithm>
#include <cmath>

namespace game {
using namespace pl;

void ReplayRecorder::Start() {
  gameManager = GameManager::instance;
  // Everything the recording needs, made with the scene: the ball is put in play and
  // the recording starts without allocating.
  parts_.reserve(kPartsKept);
  labels_.reserve(kLabelsKept);
  foundRoots_.reserve(64);
  foundRenderers_.reserve(kPartsKept);
  foundLabels_.reserve(kLabelsKept);
  buffer_.Reserve(kPartsKept, frameCapacity());
  paths_.resize(kMaxPaths);
  for (PathRecord& p : paths_) p.points.reserve(kMaxPathPoints);
}

int ReplayRecorder::frameCapacity() { return static_cast<int>(std::lround(kSeconds / kSamplePeriod)); }

ReplayMarks ReplayRecorder::marks() const {
  ReplayMarks m;
  m.oldest = buffer_.oldestTime();
  m.newest = buffer_.newestTime();
  m.outcome = outcome_.value_or(m.newest);
  for (int i = pathCount_ - 1; i >= 0; --i) {
    const float t = paths_[static_cast<std::size_t>(i)].time;
    if (t <= m.outcome) {
      m.strike = t;
      break;
    }
  }
  return m;
}

void ReplayRecorder::track(GameObject& root) {
  foundRenderers_.clear();
  foundLabels_.clear();
  root.GetComponentsInChildren(foundRenderers_);
  root.GetComponentsInChildren(foundLabels_);
  for (MeshRenderer* r : foundRenderers_) parts_.emplace_back(r);
  for (TextLabel* l : foundLabels_) labels_.emplace_back(l);
}

void ReplayRecorder::startTracking() {
  // Once per scene, when the ball is put in play: whoever is on the pitch now is recorded
  // (the teams are turned on before the ball is).
  GameManager& gm = *gameManager;
  track(*gm.football);
  for (const char* tag : {tags::kPlayer, tags::kAI}) {
    foundRoots_.clear();
    GameObject::FindGameObjectsWithTag(tag, foundRoots_);
    for (GameObject* g : foundRoots_)
      if (!g->transform().parent()) track(*g);
  }
  if (goalkeeper* keeper = goalkeeper::instance.get()) track(keeper->gameObject());
  buffer_.Allocate(static_cast<int>(parts_.size()), frameCapacity());
  tracking_ = true;
}

void ReplayRecorder::LateUpdate() {
  GameManager* gm = gameManager.get();
  if (!gm) return;
  if (!tracking_) {
    if (!gm->hitBool) return;
    startTracking();
  }
  if (outcome_ && clock_ >= *outcome_ + kAfterOutcome) return;  // the replay's span is complete
  if (!(Time::deltaTime > 0.f)) return;                          // frozen: nothing moves

  // Play stands still while the user may draw: from the moment the path input shows
  // until the path is released. Those frames are not recorded.
  const lineDraw* path = lineDraw::Instance.get();
  const bool pathShown = gm->lineRender && gm->lineRender->activeInHierarchy();
  if (!pathShown) releaseSeen_ = false;
  if (pathShown && path && path->ball && Input::GetMouseButtonUp(0) && !releaseSeen_) {
    releaseSeen_ = true;
    clock_ += Time::deltaTime;
    keepPath();
  } else if (pathShown && !releaseSeen_) {
    return;
  } else {
    clock_ += Time::deltaTime;
  }
  if (!outcome_ && gm->outcomeDecided()) outcome_ = clock_;
  if (lastFrame_ < 0 || clock_ - lastFrame_ >= kSamplePeriod * 0.999f) recordFrame();
}

void ReplayRecorder::keepPath() {
  const lineDraw& path = *lineDraw::Instance;
  if (pathCount_ == kMaxPaths) {
    // The oldest path makes room (rotating keeps every reserved buffer).
    std::rotate(paths_.begin(), paths_.begin() + 1, paths_.end());
    --pathCount_;
  }
  PathRecord& p = paths_[static_cast<std::size_t>(pathCount_++)];
  p.time = clock_;
  const std::size_t n = std::min(path.points.size(), static_cast<std::size_t>(kMaxPathPoints));
  p.points.assign(path.points.begin(), path.points.begin() + static_cast<std::ptrdiff_t>(n));
}

void ReplayRecorder::recordFrame() {
  lastFrame_ = clock_;
  const int f = buffer_.Push(clock_);
  FrameHeader& h = buffer_.header(f);
  if (const Camera* cam = Camera::main()) {
    h.view.position = cam->transform().position();
    h.view.rotation = cam->transform().rotation();
    h.view.fieldOfView = cam->fieldOfView;
  }
  if (const GameObject* ball = gameManager->football.get()) h.ball = ball->transform().position();
  std::span<PartPose> poses = buffer_.poses(f);
  std::span<std::uint8_t> shown = buffer_.visible(f);
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    const MeshRenderer* r = parts_[i].get();
    shown[i] = r && r->isActiveAndEnabled() ? 1 : 0;
    if (!r) continue;
    const Transform& t = r->transform();
    poses[i].position = t.position();
    poses[i].rotation = t.rotation();
  }
}

}  // namespace game
