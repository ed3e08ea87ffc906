// The goal replay: the REPLAY offer after an outcome, the replay itself and the clip.
//
// Sections: text and view helpers; lifetime and stand-ins; the offer and its buttons
// (watch, skip, keep clip); open and close; each replay frame (its log lines, the scene
// put back to the recorded moment, the camera); the clip (start, frames, end).
#include "match/replay/match_replay.h"

#include "base/log_texts.h"
#include "base/pitch_geometry.h"
#include "match/screen/gameplay_sound_manager.h"
#include "match/screen/gameplay_ui_manager.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/cameras.h"
#include "platform/input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace game {
using namespace pl;

namespace {

// One decimal, for the log ("2.4").
std::string Seconds(float s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(s));
  return buf;
}

// The broadcast cameras, placed from the ball (world units; the goal's centre on its line
// is the reference), framed for a 16:9 screen and widened on a narrower one
// (FieldOfViewFor).
constexpr float kSideX = 62.f;          // on the touchline, the goal to the right
constexpr float kSideHeight = 12.f;
constexpr float kSideBehind = 4.f;      // a little behind the ball
constexpr float kSideFov = 30.f;        // a long lens
// Upright, the side-on camera keeps this share of its width of play, so that the players
// stay big enough to read on a narrow screen; it turns and steps back to keep the goal.
constexpr float kSideWidthUpright = 0.6f;
constexpr float kGoalBehind = 11.f;     // behind the goal line, beyond the net
constexpr float kGoalHeight = 3.2f;
constexpr float kGoalFov = 46.f;
// Paths show on the grass: the drawn points float 0.5 above it.
constexpr float kPathDrop = 0.42f;
// Upright, the side-on camera turns and steps back (FrameForNarrowScreen) until the ball,
// the room behind it where the taker strikes, the goal mouth's corners and the keeper's
// ground stand in the picture, inside side margins (a share of the half-width). It steps
// back at most so far that it stays in front of the stands.
constexpr float kUprightMargin = 0.08f;
constexpr float kSidePullBack = 16.f;
constexpr float kSideTakerRoom = 3.f;
// The keeper's ground: in front of the goal's centre on its line (the pitch lies towards
// -z from the goal), as high as the bar.
constexpr float kKeeperAhead = 1.5f;
// The camera behind the goal stands over the boards, inside the net's width, and cannot
// step back: upright it follows the ball with the net round the picture.

// The side-on view kept whole on a screen narrower than the design; on the design screen
// or a wider one it is left as it is.
void FrameSideOnUpright(CameraPose& pose, float aspect, Vector3 ball, Vector3 goal) {
  constexpr float kPost = pitch::kGoalMouthWidth * 0.5f, kBar = pitch::kGoalMouthHeight;
  const Vector3 keeper = goal - Vector3(0, 0, kKeeperAhead);
  const std::array<Vector3, 8> points{ball,
                                      ball - Vector3(0, 0, kSideTakerRoom),
                                      goal + Vector3(-kPost, 0, 0),
                                      goal + Vector3(kPost, 0, 0),
                                      goal + Vector3(-kPost, kBar, 0),
                                      goal + Vector3(kPost, kBar, 0),
                                      keeper,
                                      keeper + Vector3(0, kBar, 0)};
  FrameForNarrowScreen(pose, aspect, points, 1, kUprightMargin, kSidePullBack, kSideWidthUpright);
}

// A file's path as the player reads it: the home folder as "~".
std::string ShownPath(const std::string& path) {
  const char* home = std::getenv("HOME");
  const std::string h = home ? home : "";
  if (!h.empty() && path.size() > h.size() && path.compare(0, h.size(), h) == 0 && path[h.size()] == '/')
    return "~" + path.substr(h.size());
  return path;
}

void PlayClick() {
  if (GamePlay_SoundManager* s = GamePlay_SoundManager::instance.get())
    if (AudioSource* b = s->buttonSound.get()) b->Play();
}

}  // namespace

void MatchReplay::Awake() {
  instance = this;
  // Room for the stand-ins' bookkeeping, so that building them when the recording
  // starts allocates nothing.
  standInParts_.reserve(ReplayRecorder::kPartsKept);
  standInScale_.reserve(ReplayRecorder::kPartsKept);
  partWasOn_.reserve(ReplayRecorder::kPartsKept);
  labelWasOn_.reserve(ReplayRecorder::kLabelsKept);
  effectWasHidden_.reserve(16);
  pathPoints_.reserve(ReplayRecorder::kMaxPathPoints);
}

void MatchReplay::OnDestroy() {
  if (clip_ && clip_->open()) {
    FrameCapture::Stop();
    clip_->Cancel();
  }
}

void MatchReplay::buildStandIns() {
  built_ = true;
  const auto& parts = recorder->parts();
  standInParts_.reserve(parts.size());
  standInScale_.reserve(parts.size());
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const Ref<MeshRenderer>& ref = parts[k];
    Transform* pooled = k < standInPool.size() ? standInPool[k].get() : nullptr;
    GameObject& g = pooled ? pooled->gameObject() : GameObject::Create("standIn", &standIns->transform());
    MeshRenderer* made = g.GetComponent<MeshRenderer>();
    auto& m = made ? *made : g.AddComponent<MeshRenderer>();
    if (const MeshRenderer* r = ref.get()) {
      m.Set(r->mesh, r->sharedMaterial());
      m.blobShadowRadius = r->blobShadowRadius;
      standInScale_.push_back(r->transform().lossyScale());
    } else {
      standInScale_.push_back({0, 0, 0});
    }
    standInParts_.emplace_back(&g.transform());
  }
  partWasOn_.assign(parts.size(), 0);
  labelWasOn_.assign(recorder->labels().size(), 0);
  effectWasHidden_.assign(effects.size(), 0);
  pathPoints_.reserve(ReplayRecorder::kMaxPathPoints);
}

void MatchReplay::Update() {
  if (!built_ && recorder && recorder->tracking()) buildStandIns();
  if (!playing_) {
    offerButton();
    return;
  }
  real_ += Time::unscaledDeltaTime;
  if (closeAt_ >= 0) {  // the clip's message is up; the last picture holds
    if (real_ >= closeAt_) close(closeHow_);
    return;
  }
  const float t = plan_->TimeAt(real_);
  logEvents(t);
  show(t);
  if (clip_ && clip_->open()) {
    if (Image* dot = savingClipDot.get()) dot->color.a = 0.6f + 0.4f * std::cos(real_ * kSignPulse * 360.f * Math::Deg2Rad);
    // Only the frames the clip takes are read back: reading one waits for the GPU to finish it.
    const bool due = real_ + 1e-4f >= nextClipFrame_;
    if (due != FrameCapture::running()) {
      if (due) FrameCapture::Start([this](const ImageData& frame) { clipFrame(frame); });
      else FrameCapture::Stop();
    }
  }
  if (real_ >= plan_->realLength() + kHold) {
    if (clip_ && clip_->open()) {
      endClip(true);
      closeAt_ = real_ + kClipMessage;
      closeHow_ = "end";
    } else {
      close("end");
    }
  }
}

void MatchReplay::offerButton() {
  GameObject* button = watchReplayBtn.get();
  if (!button) return;
  bool offer = recorder && recorder->hasReplay() && built_;
  // Not while the game is on its way elsewhere: the pause countdown, the black panel
  // before a reload, the loading screen.
  if (const GamePlay_UIManager* ui = GamePlay_UIManager::Instance.get())
    for (const Ref<GameObject>& busy : {ui->adCounter_Panel, ui->blackpanel, ui->loading_Panel})
      if (const GameObject* g = busy.get(); g && g->activeSelf()) offer = false;
  if (button->activeSelf() != offer) button->SetActive(offer);
}

void MatchReplay::watchReplayFunc() {
  if (playing_) return;
  open();
  if (playing_) PlayClick();
}

void MatchReplay::skipReplayFunc() {
  if (!playing_) return;
  if (clip_ && clip_->open() && closeAt_ < 0) {
    endClip(false);
    showClipSign(ClipSign::Cancelled);
    closeAt_ = real_ + kCancelMessage;
    closeHow_ = "skipped";
    return;
  }
  close("skipped");
}

void MatchReplay::keepClipFunc() {
  PlayClick();
  namespace fs = std::filesystem;
  const fs::path folder = clipFolder.empty() ? fs::path(".") : fs::path(clipFolder);
  std::error_code ec;
  fs::create_directories(folder, ec);  // a folder that cannot be made fails at the file
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  SaveClip((folder / (std::string("pitchline-replay-") + stamp + ClipWriter::extension())).string());
}

void MatchReplay::SaveClip(const std::string& path) {
  if (!recorder || !recorder->hasReplay()) return;
  if (!playing_) open();
  if (!playing_ || (clip_ && clip_->open()) || closeAt_ >= 0) return;
  startClip(path);
}

void MatchReplay::open() {
  if (playing_ || !built_ || !recorder || !recorder->hasReplay()) return;
  plan_ = PlanReplay(recorder->marks());
  if (!plan_) return;
  playing_ = true;
  real_ = 0;
  closeAt_ = -1;
  pastStrike_ = pastNet_ = false;
  camera_ = ReplayCamera::BehindShooter;

  // The match stands still; the replay runs on real time.
  savedTimeScale_ = Time::timeScale;
  Time::timeScale = 0.f;

  const auto& parts = recorder->parts();
  for (std::size_t i = 0; i < parts.size(); ++i) {
    MeshRenderer* r = parts[i].get();
    partWasOn_[i] = r && r->enabled() ? 1 : 0;
    if (!r) continue;
    if (MeshRenderer* s = standInParts_[i] ? standInParts_[i]->gameObject().GetComponent<MeshRenderer>() : nullptr)
      s->SetSharedMaterial(r->sharedMaterial());  // a kit dressed since
    r->SetEnabled(false);
  }
  const auto& labels = recorder->labels();
  for (std::size_t i = 0; i < labels.size(); ++i) {
    TextLabel* l = labels[i].get();
    labelWasOn_[i] = l && l->enabled() ? 1 : 0;
    if (l) l->SetEnabled(false);
  }
  for (std::size_t i = 0; i < effects.size(); ++i)
    if (ParticleSystem* e = effects[i].get()) {
      effectWasHidden_[i] = e->hidden ? 1 : 0;
      e->hidden = true;
    }
  standIns->SetActive(true);
  savedMainCamera_ = mainCamera && mainCamera->enabled();
  if (Camera* c = mainCamera.get()) c->SetEnabled(false);
  replayCamera->SetEnabled(true);
  if (CanvasGroup* g = matchScreen.get()) {
    savedAlpha_ = g->alpha;
    savedBlocks_ = g->blocksRaycasts;
    g->alpha = 0.f;
    g->blocksRaycasts = false;
  }
  replayOverlay->SetActive(true);
  if (Text* t = replayInfoTxt.get()) t->SetText("");
  if (Text* t = clipStatusTxt.get()) t->SetText("");
  if (Text* t = clipPathTxt.get()) t->SetText("");
  showClipSign(ClipSign::Off);
  if (GameObject* k = keepClipBtn.get()) k->SetActive(FrameCapture::available() && ClipWriter::supported());
  if (GameObject* h = replayHintTxt.get()) h->SetActive(true);

  // The paths on the grass, each shown from the moment it was released.
  const auto& paths = recorder->paths();
  for (std::size_t k = 0; k < pathLines.size(); ++k) {
    LineRenderer* line = pathLines[k].get();
    if (!line) continue;
    line->gameObject().SetActive(false);
    if (static_cast<int>(k) >= recorder->pathCount()) continue;
    pathPoints_.clear();
    for (const Vector3& p : paths[k].points) pathPoints_.push_back(p - Math::Up * kPathDrop);
    line->SetPositions(pathPoints_);
  }

  const ReplayPlan& p = *plan_;
  Debug::Log(logtext::kReplayOpen + Seconds(p.slowFrom - p.start) + " s at normal speed, " +
             (p.hasStrike ? "strike to the net " : "the last moments ") + Seconds(p.net - p.slowFrom) +
             " s at 1/3 speed, " + Seconds(p.realLength()) + " s in all");
  show(p.start);
  if (!clipFile.empty() && !clipTaken_) {
    clipTaken_ = true;
    startClip(clipFile);
  }
}

void MatchReplay::close(const char* how) {
  if (!playing_) return;
  if (clip_ && clip_->open()) endClip(false);
  const auto& parts = recorder->parts();
  for (std::size_t i = 0; i < parts.size(); ++i)
    if (MeshRenderer* r = parts[i].get()) r->SetEnabled(partWasOn_[i] != 0);
  const auto& labels = recorder->labels();
  for (std::size_t i = 0; i < labels.size(); ++i)
    if (TextLabel* l = labels[i].get()) l->SetEnabled(labelWasOn_[i] != 0);
  for (std::size_t i = 0; i < effects.size(); ++i)
    if (ParticleSystem* e = effects[i].get()) e->hidden = effectWasHidden_[i] != 0;
  standIns->SetActive(false);
  for (const Ref<LineRenderer>& line : pathLines)
    if (LineRenderer* l = line.get()) l->gameObject().SetActive(false);
  replayCamera->SetEnabled(false);
  if (Camera* c = mainCamera.get()) c->SetEnabled(savedMainCamera_);
  if (CanvasGroup* g = matchScreen.get()) {
    g->alpha = savedAlpha_;
    g->blocksRaycasts = savedBlocks_;
  }
  replayOverlay->SetActive(false);
  showClipSign(ClipSign::Off);
  playing_ = false;
  closeAt_ = -1;
  Time::timeScale = savedTimeScale_;
  Debug::Log(std::string(logtext::kReplay) + how);
}

void MatchReplay::logEvents(float t) {
  const ReplayPlan& p = *plan_;
  if (!pastStrike_ && t >= p.slowFrom && p.slowFrom < p.net) {
    pastStrike_ = true;
    Debug::Log(p.hasStrike ? logtext::kReplayStrikeSlow : logtext::kReplaySlow);
    if (Text* info = replayInfoTxt.get()) info->SetText("SLOW MOTION");
  }
  if (const ReplayCamera c = p.CameraAt(t); c != camera_) {
    camera_ = c;
    Debug::Log(std::string(logtext::kReplayCamera) + ReplayCameraName(c));
  }
  if (!pastNet_ && t >= p.net) {
    pastNet_ = true;
    Debug::Log(logtext::kReplayAtNet);
    if (Text* info = replayInfoTxt.get()) info->SetText("");
  }
}

void MatchReplay::show(float t) {
  shownTime_ = t;
  const ReplayBuffer& b = recorder->buffer();
  const FrameBlend f = b.Find(t);
  const auto pa = b.poses(f.a), pb = b.poses(f.b);
  const auto shown = b.visible(f.u < 0.5f ? f.a : f.b);
  for (std::size_t i = 0; i < standInParts_.size(); ++i) {
    Transform* s = standInParts_[i].get();
    if (!s) continue;
    if (!shown[i]) {
      s->SetLocalScale({0, 0, 0});
      continue;
    }
    s->SetLocalScale(standInScale_[i]);
    s->SetPositionAndRotation(Math::Lerp(pa[i].position, pb[i].position, f.u),
                              Math::Slerp(pa[i].rotation, pb[i].rotation, f.u));
  }
  placeCamera(t, f);
  const auto& paths = recorder->paths();
  for (std::size_t k = 0; k < pathLines.size() && static_cast<int>(k) < recorder->pathCount(); ++k) {
    LineRenderer* line = pathLines[k].get();
    if (!line) continue;
    const bool on = paths[k].time >= plan_->start && paths[k].time <= t;
    if (line->gameObject().activeSelf() != on) line->gameObject().SetActive(on);
  }
}

void MatchReplay::placeCamera(float t, const FrameBlend& f) {
  const ReplayBuffer& b = recorder->buffer();
  const FrameHeader& ha = b.header(f.a);
  const FrameHeader& hb = b.header(f.b);
  // The visible ball: the first recorded part (the ball's mesh), else the ball body.
  Vector3 ball = Math::Lerp(ha.ball, hb.ball, f.u);
  if (!standInParts_.empty() && b.visible(f.a)[0]) ball = Math::Lerp(b.poses(f.a)[0].position, b.poses(f.b)[0].position, f.u);
  const Vector3 g = goal ? goal->transform().position() : Vector3(0, ball.y, ball.z + 20.f);
  CameraPose pose;
  switch (plan_->CameraAt(t)) {
    case ReplayCamera::BehindShooter:
      pose.position = Math::Lerp(ha.view.position, hb.view.position, f.u);
      pose.rotation = Math::Slerp(ha.view.rotation, hb.view.rotation, f.u);
      pose.fieldOfView = Math::Lerp(ha.view.fieldOfView, hb.view.fieldOfView, f.u);
      break;
    case ReplayCamera::SideOn:
      pose.position = {kSideX, g.y + kSideHeight, ball.z - kSideBehind};
      pose.rotation = Math::LookRotation(ball + Vector3(0, 0.5f, kSideBehind * 0.5f) - pose.position);
      pose.fieldOfView = kSideFov;
      FrameSideOnUpright(pose, replayCamera->aspect(), ball, g);
      break;
    case ReplayCamera::BehindGoal:
      pose.position = {Math::Clamp(ball.x * 0.35f, -5.f, 5.f), g.y + kGoalHeight, g.z + kGoalBehind};
      pose.rotation = Math::LookRotation(ball + Vector3(0, 0.4f, 0) - pose.position);
      pose.fieldOfView = FieldOfViewFor(kGoalFov, replayCamera->aspect());
      break;
  }
  Camera& cam = *replayCamera;
  cam.transform().SetPositionAndRotation(pose.position, pose.rotation);
  cam.fieldOfView = pose.fieldOfView;
}

bool MatchReplay::startClip(const std::string& path) {
  std::string why;
  if (!FrameCapture::available()) {
    why = "clips need the window backend";
  } else {
    if (!clip_) clip_ = std::make_unique<ClipWriter>();
    if (clip_->Open(path, kClipWidth, &why)) why.clear();
    else if (why.empty()) why = "cannot write the file";
  }
  if (!why.empty()) {
    if (Text* s = clipStatusTxt.get()) s->SetText("CLIP NOT SAVED");
    Debug::Log(logtext::kReplayClipNotSaved + why);
    Debug::LogWarning("cannot keep the replay clip in " + path + ": " + why);
    return false;
  }
  clipPath_ = path;
  // The clip starts with the replay: play it again from the beginning.
  real_ = 0;
  nextClipFrame_ = 0;
  pastStrike_ = pastNet_ = false;
  camera_ = ReplayCamera::BehindShooter;
  if (Text* info = replayInfoTxt.get()) info->SetText("");
  if (Text* s = clipStatusTxt.get()) s->SetText("");
  if (Text* s = clipPathTxt.get()) s->SetText("");
  if (GameObject* k = keepClipBtn.get()) k->SetActive(false);
  if (GameObject* h = replayHintTxt.get()) h->SetActive(false);
  showClipSign(ClipSign::Saving);
  show(plan_->start);
  FrameCapture::Start([this](const ImageData& frame) { clipFrame(frame); });
  Debug::Log(logtext::kReplayKeepingClip + path);
  return true;
}

void MatchReplay::clipFrame(const ImageData& frame) {
  if (!clip_ || !clip_->open() || real_ + 1e-4f < nextClipFrame_) return;
  clip_->Add(frame, 1000 / kClipFps);
  nextClipFrame_ += 1.f / kClipFps;
}

void MatchReplay::showClipSign(ClipSign sign) {
  const bool on = sign != ClipSign::Off;
  if (GameObject* s = savingClipSign.get(); s && s->activeSelf() != on) s->SetActive(on);
  if (!on) return;
  // The dot and "SAVING CLIP" while recording, else "CLIP CANCELLED" alone.
  const bool saving = sign == ClipSign::Saving;
  Image* dot = savingClipDot.get();
  if (dot) dot->color.a = 1.f;
  const auto setShown = [](GameObject* g, bool shown) {
    if (g && g->activeSelf() != shown) g->SetActive(shown);
  };
  setShown(dot ? &dot->gameObject() : nullptr, saving);
  setShown(savingClipTxt.get(), saving);
  setShown(clipCancelledTxt.get(), !saving);
}

void MatchReplay::endClip(bool keep) {
  FrameCapture::Stop();
  showClipSign(ClipSign::Off);
  if (!keep) {
    clip_->Cancel();
    Debug::Log(logtext::kReplayClipSkipped);
    return;
  }
  std::size_t bytes = 0;
  std::string why;
  const int frames = clip_->frames(), w = clip_->width(), h = clip_->height();
  if (clip_->Finish(&bytes, &why)) {
    // In the browser the clip leaves the page as a download, under its file name.
    const bool downloaded = Downloads::Offer(clipPath_, ClipWriter::mimeType());
    if (Text* s = clipStatusTxt.get()) s->SetText("CLIP SAVED");
    if (Text* s = clipPathTxt.get())
      s->SetText(downloaded ? std::filesystem::path(clipPath_).filename().string() : ShownPath(clipPath_));
    Debug::Log(logtext::kReplayClipSaved + clipPath_ + " (" + std::to_string((bytes + 512) / 1024) + " KB, " +
               std::to_string(frames) + " frames, " + std::to_string(w) + "x" + std::to_string(h) + ")");
  } else {
    if (Text* s = clipStatusTxt.get()) s->SetText("CLIP NOT SAVED");
    Debug::Log(logtext::kReplayClipNotSaved + why);
    Debug::LogWarning("cannot keep the replay clip in " + clipPath_ + ": " + why);
  }
}

}  // namespace game
