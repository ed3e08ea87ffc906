#include "scenes/replay_prefab.h"

#include "content/ui_art/ui_art.h"
#include "levels/level_won_timeline.h"
#include "match/game_manager.h"
#include "match/replay/match_replay.h"
#include "match/replay/replay_recorder.h"
#include "platform/ui.h"
#include "scenes/ui_kit.h"

#include <string>

namespace pl::scenes {
namespace {

using ui_art::ButtonColor;
using ui_art::Icon;
namespace palette = ui_art::palette;

// Where an element stands on a screen taller than wide: centred at `pos` from the middle
// of the bottom edge.
void uprightAtBottom(Component& c, Vector2 pos, Vector2 size) {
  RectTransform::Placement p;
  p.anchorMin = p.anchorMax = p.pivot = {0.5f, 0};
  p.anchoredPosition = pos;
  p.sizeDelta = size;
  c.GetComponent<RectTransform>()->portrait = p;
}

// REPLAY on the match screen: on the left edge, clear of the centred cards (pause panel,
// level-won and level-lost screens) and drawn over their shades, so that it can be pressed
// from any of them. Upright, the cards fill the screen's width: it stands below them.
void watchButton(game::MatchReplay& replay, game::GamePlay_UIManager& ui) {
  Transform& canvas = ui.gamePlayUI->transform();
  Button& b = TextButton("watchReplayBtn", canvas, ButtonColor::Purple, "REPLAY", 28, MatchButton(), {0, 0.5f}, {24, 0},
                         {210, 84});
  uprightAtBottom(b, {0, 190}, {210, 84});
  Image& icon = Ui::CreateImage("watchReplayIcon", b.transform(), ui_art::IconSprite(Icon::Play, 64));
  icon.raycastTarget = false;
  Ui::Place(icon, {0, 0.5f}, {0, 0.5f}, {4, 0}, {40, 40});
  if (Text* t = b.gameObject().GetComponentInChildren<Text>()) Ui::Place(*t, {0, 0}, {1, 1}, {16, 0}, {-32, 0});
  b.onClick.AddListener(&replay, &game::MatchReplay::watchReplayFunc);
  b.gameObject().SetActive(false);
  replay.watchReplayBtn = &b.gameObject();
}

// The replay's screen: a catcher over the whole screen (a tap skips), the REPLAY badge,
// the slow-motion line, the hint, KEEP CLIP and the clip's outcome.
void replayScreen(game::MatchReplay& replay) {
  GameObject& canvas = Ui::CreateCanvas("replayCanvas", {1280, 720}, 45);
  RectTransform& overlay = Ui::CreateElement("replayOverlay", canvas.transform());
  Ui::Place(overlay, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Transform& o = overlay.transform();

  Button& skip = Ui::CreateButton("skipReplayBtn", o, {}, "");
  if (Image* face = skip.GetComponent<Image>()) face->color = Color(0, 0, 0, 0);
  skip.pressedScale = 1.f;
  Ui::Place(skip, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  skip.onClick.AddListener(&replay, &game::MatchReplay::skipReplayFunc);

  Image& badge = Ui::CreateImage("replayBadge", o, ui_art::BarSprite(palette::Red));
  badge.raycastTarget = false;
  Ui::Place(badge, {0, 1}, {0, 1}, {130, -52}, {220, 64});
  Label("replayBadgeTxt", badge.transform(), "REPLAY", 38, BannerText(), {0.5f, 0.5f}, {0, 0}, {210, 56});
  // The slow-motion line stands centred under the badge.
  Text& info = Label("replayInfoTxt", o, "", 30, BannerText(), {0, 1}, {130 + 220 / 2 - 150, -120}, {300, 44});
  replay.replayInfoTxt = &info;

  Text& hint = Label("replayHintTxt", o, "TAP OR PRESS ESC TO SKIP", 26, BannerText(), {0.5f, 0}, {0, 40}, {520, 40});
  replay.replayHintTxt = &hint.gameObject();

  Button& keep =
      TextButton("keepClipBtn", o, ButtonColor::Green, "KEEP CLIP", 28, MatchButton(), {1, 0}, {-140, 60}, {230, 84});
  uprightAtBottom(keep, {0, 135}, {230, 84});  // upright, above the hint
  keep.onClick.AddListener(&replay, &game::MatchReplay::keepClipFunc);
  keep.gameObject().SetActive(false);
  replay.keepClipBtn = &keep.gameObject();

  Text& status = Label("clipStatusTxt", o, "", 56, BannerText(), {0.5f, 0.5f}, {0, 120}, {800, 80});
  replay.clipStatusTxt = &status;
  // A long path runs onto a second line rather than shrinking out of reading.
  Text& where = Label("clipPathTxt", o, "", 24, BannerText(), {0.5f, 0.5f}, {0, 44}, {640, 72});
  where.wrap = true;
  where.bestFit = true;
  where.minSize = 20;
  replay.clipPathTxt = &where;

  overlay.gameObject().SetActive(false);
  replay.replayOverlay = &overlay.gameObject();
}

// The sign that a clip is being recorded, at the top right (and, a moment after a tap
// dropped the clip, that it was cancelled): on a canvas of its own that the clip leaves
// out, so the player sees it and the kept clip does not.
void savingClipSign(game::MatchReplay& replay) {
  GameObject& canvas = Ui::CreateCanvas("clipSignCanvas", {1280, 720}, 46);
  canvas.GetComponent<Canvas>()->shownInCaptures = false;
  Image& sign = Ui::CreateImage("savingClipSign", canvas.transform(), ui_art::BarSprite(palette::Navy));
  sign.raycastTarget = false;
  sign.color = Color(1, 1, 1, 0.85f);
  Ui::Place(sign, {1, 1}, {1, 1}, {-24, -52}, {280, 60});
  Image& dot = Ui::CreateImage("savingClipDot", sign.transform(), ui_art::RoundButtonSprite(ButtonColor::Red));
  dot.raycastTarget = false;
  Ui::Place(dot, {0, 0.5f}, {0, 0.5f}, {22, 0}, {30, 30});
  Text& saving =
      Label("savingClipTxt", sign.transform(), "SAVING CLIP", 28, BannerText(), {0.5f, 0.5f}, {20, 0}, {220, 44});
  // Without the dot, across the sign.
  Text& cancelled =
      Label("clipCancelledTxt", sign.transform(), "CLIP CANCELLED", 28, BannerText(), {0.5f, 0.5f}, {0, 0}, {256, 44});
  cancelled.bestFit = true;
  cancelled.gameObject().SetActive(false);
  sign.gameObject().SetActive(false);
  replay.savingClipSign = &sign.gameObject();
  replay.savingClipDot = &dot;
  replay.savingClipTxt = &saving.gameObject();
  replay.clipCancelledTxt = &cancelled.gameObject();
}

}  // namespace

game::MatchReplay& BuildReplay(game::GameManager& hub, game::GamePlay_UIManager& ui, Camera& mainCamera) {
  GameObject& go = GameObject::Create("matchReplay");
  auto& recorder = go.AddComponent<game::ReplayRecorder>();
  auto& replay = go.AddComponent<game::MatchReplay>();
  replay.recorder = &recorder;
  replay.goal = hub.Goal;
  replay.mainCamera = &mainCamera;
  // The ball's dust, the goal's confetti and the victory's confetti (the cut-scenes are
  // built inactive).
  std::vector<GameObject*> withEffects{hub.football.get(), hub.goalConfetti.get()};
  if (GameObject* win = hub.winigtimeline.get())
    if (auto* timelines = win->GetComponent<game::WinigTimelineManager>())
      for (const Ref<GameObject>& root : timelines->winingTimeLinesList) withEffects.push_back(root.get());
  for (GameObject* g : withEffects)
    if (g)
      for (ParticleSystem* p : g->GetComponentsInChildren<ParticleSystem>(true)) replay.effects.emplace_back(p);

  // The replay's camera, with the main camera's lens; off until a replay plays.
  GameObject& camGo = GameObject::Create("replayCamera");
  Camera& cam = camGo.AddComponent<Camera>();
  cam.nearClipPlane = mainCamera.nearClipPlane;
  cam.farClipPlane = mainCamera.farClipPlane;
  cam.fieldOfView = mainCamera.fieldOfView;
  cam.SetEnabled(false);
  replay.replayCamera = &cam;

  GameObject& standIns = GameObject::Create("replayStandIns");
  standIns.SetActive(false);
  replay.standIns = &standIns;
  replay.standInPool.reserve(game::ReplayRecorder::kPartsKept);
  for (int i = 0; i < game::ReplayRecorder::kPartsKept; ++i) {
    GameObject& g = GameObject::Create("standIn", &standIns.transform());
    g.AddComponent<MeshRenderer>();
    replay.standInPool.emplace_back(&g.transform());
  }

  // The drawn paths, faint on the grass.
  auto pathMaterial = Material::Create("replay path", Color(1, 1, 1, 1));
  pathMaterial->lit = false;
  pathMaterial->blend = BlendMode::Transparent;
  for (int i = 0; i < game::ReplayRecorder::kMaxPaths; ++i) {
    GameObject& g = GameObject::Create("replayPath" + std::to_string(i + 1));
    g.SetActive(false);
    LineRenderer& line = g.AddComponent<LineRenderer>();
    line.material = pathMaterial;
    line.startWidth = 0.4f;
    line.endWidth = 0.3f;
    line.startColor = Color(1, 1, 1, 0.35f);
    line.endColor = Color(1.f, 0.85f, 0.2f, 0.35f);
    replay.pathLines.emplace_back(&line);
  }

  // The match screen fades out while the replay plays (nothing of it is switched off).
  replay.matchScreen = &ui.gamePlayUI->AddComponent<CanvasGroup>();
  watchButton(replay, ui);
  replayScreen(replay);
  savingClipSign(replay);
  return replay;
}

}  // namespace pl::scenes
