#include "match/line_draw.h"

#include "base/log_texts.h"
#include "base/tags.h"
#include "match/game_manager.h"
#include "match/modes/training_levels_manager.h"
#include "match/screen/gameplay_sound_manager.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/ui.h"

namespace game {
using namespace pl;

void lineDraw::Awake() { Instance = this; }

void lineDraw::Start() {
  gameManager = GameManager::instance;
  line = GetComponent<LineRenderer>();
  line->material = lineMaterial;
}

void lineDraw::OnDestroy() {}

void lineDraw::Update() {
  GameManager& gm = *gameManager;
  const Camera* cam = Camera::main();
  // Once released, the path is the ball's until clearPoints: presses arm nothing.
  const bool held = Input::GetMouseButton(0) && !released_;
  if (cam && held) {
    const Vector3 mouse = Input::mousePosition();
    // Touch: the finger ray meets the ball's touch target while the ball is the user's.
    const Ray r1 = cam->ScreenPointToRay(mouse);
    RaycastHit hit;
    // A finger on a control of the screen (the swipe strip, the pause button) is on that
    // control, even where the ball's touch target lies behind it.
    if (!ball && !Ui::IsPointerOverUi() &&
        Physics::Raycast(r1.origin, r1.direction, hit, Physics::kInfinity, drawLayers) &&
        hit.collider->gameObject().CompareTag(tags::kFootballTrigger) && !gm.hitBool) {
      ball = true;
      gm.offCamScrollFunc();
      gm.footballHitTrigger->SetActive(false);
    }
    // Drawing: a point under the finger whenever it has moved since the last one.
    if (ball && Math::SqrMagnitude(mouse - startPos) >= 1e-10f) {
      const Vector3 from = cam->transform().position();
      const Vector3 w = cam->ScreenToWorldPoint({mouse.x, mouse.y, cam->nearClipPlane});
      if (Physics::Raycast(from, w - from, hit, kDrawRange, drawLayers)) {
        startPos = mouse;
        if (hit.collider->gameObject().CompareTag(tags::kRangeLine)) {
          // The path is cancelled and stays empty; the user may touch the ball again.
          Debug::Log(logtext::kRangeLineHit);
          points.clear();
          ball = false;
          gm.camScrollBtn->SetActive(true);
          gm.footballHitTrigger->SetActive(true);
        } else {
          points.push_back(hit.point + Math::Up * kPointLift);
        }
      }
    }
  }
  if (Input::GetMouseButtonUp(0) && ball && !released_) {
    if (points.size() >= kMinKickPoints) release();
    else cancelTap();
  }
  line->SetPositions(points);
}

bool lineDraw::releaseKicks() const {
  if (!ball || points.size() < kMinKickPoints) return false;
  return !released_ || releasedFrame_ == Time::frameCount;
}

void lineDraw::cancelTap() {
  GameManager& gm = *gameManager;
  points.clear();
  ball = false;
  gm.camScrollBtn->SetActive(true);
  gm.footballHitTrigger->SetActive(true);
}

void lineDraw::release() {
  GameManager& gm = *gameManager;
  released_ = true;
  releasedFrame_ = Time::frameCount;
  gm.virtualCam = gm.footballCam;
  gm.activeFootballCamFunc(true);
  gm.freezeFootball(false);
  gm.linesVector->SetActive(false);
  gm.sphereCastFunc(points.back());
  gm.freezeAllPlayers(false);
  Invoke(&lineDraw::clearPoints, 0.5f);
  gm.ballPickedByPlayerBool = false;
  GamePlay_SoundManager::instance->kickSound->Play();
  if (gm.trainingLvlBool) gm.trainingLevelsManager->disableHandfunc();
}

void lineDraw::clearPoints() {
  points.clear();
  ball = false;
  released_ = false;
  gameObject().SetActive(false);
  GameManager& gm = *gameManager;
  gm.hitBool = true;
  gm.footballTriged = false;
  gm.playerColliderZPositionFunc(0.f);
  gm.deadBool = false;
  gm.playerHaveBallBool = false;
  gm.footballhitgroundBool = true;
  gm.followFootballTriggerObjectFunc(true);
}

}  // namespace game
