#include "scenes/tournament_setup.h"

#include "base/pitch_geometry.h"
#include "content/core/textures.h"
#include "content/ui_art/ui_art.h"
#include "levels/team_kits.h"
#include "base/level_catalogue.h"
#include "match/modes/tournament_levels_manager.h"
#include "match/modes/training_levels_manager.h"
#include "match/game_manager.h"
#include "platform/animation.h"
#include "platform/cameras.h"
#include "platform/timeline.h"
#include "platform/ui.h"
#include "match/players/goalkeeper.h"
#include "match/players/opponent_player_ai.h"
#include "match/players/team_player.h"
#include "scenes/goalkeeper_prefabs.h"
#include "scenes/player_prefabs.h"
#include "scenes/scene_registry.h"

#include <cmath>
#include <optional>
#include <string>

namespace pl::scenes {
namespace {

using game::FormationData;
using game::PitchSpot;
using game::ShortLayoutData;

Vector3 onPitch(Vector2 p, float height = 0.f) { return {p.x, game::pitch::kSurfaceY + height, p.y}; }

// Heading in degrees that faces from `from` towards `to` (0 faces +z).
float headingTo(Vector2 from, Vector2 to) {
  const Vector2 d = to - from;
  if (glm::dot(d, d) < 1e-8f) return 0.f;
  return std::atan2(d.x, d.y) * Math::Rad2Deg;
}

GameObject& spotObject(const std::string& name, Transform& parent, Vector3 position, float heading = 0.f) {
  GameObject& g = GameObject::Create(name, &parent);
  g.transform().SetPositionAndRotation(position, Math::Euler(0, heading, 0));
  return g;
}

Vector3 ballPosition(const PitchSpot& s) { return onPitch(s.point, game::pitch::kBallRadius); }
float ballHeading(const PitchSpot& s) { return s.heading.value_or(0.f); }

// Team-mates "teamPlayer1".. and opponents "opponent1".. under `parent`, in the order of
// the lists (appended to `built` when given). A player without a heading faces the ball
// spot `faceBall` when given, else the attacked goal (mates) or the other way
// (opponents).
void buildPlayers(const std::vector<PitchSpot>& team, const std::vector<PitchSpot>& opponents, Transform& parent,
                  const TeamKitAssets& kits, std::vector<Ref<GameObject>>* built,
                  const std::optional<Vector2>& faceBall) {
  int n = 0;
  for (const PitchSpot& s : team) {
    PlayerPrefabDesc d;
    d.name = "teamPlayer" + std::to_string(++n);
    d.position = onPitch(s.point);
    d.yaw = s.heading.value_or(faceBall ? headingTo(s.point, *faceBall) : 0.f);
    d.look = TeamLook(kits, n);
    d.parent = &parent;
    GameObject& g = CreateTeamPlayer(d).gameObject();
    if (built) built->push_back(&g);
  }
  n = 0;
  for (const PitchSpot& s : opponents) {
    PlayerPrefabDesc d;
    d.name = "opponent" + std::to_string(++n);
    d.position = onPitch(s.point);
    d.yaw = s.heading.value_or(faceBall ? headingTo(s.point, *faceBall) : 180.f);
    d.look = OpponentLook(kits, n);
    d.parent = &parent;
    GameObject& g = CreateOpponent(d).gameObject();
    if (built) built->push_back(&g);
  }
}

// The full match: both teams and the goalkeeper under the container, on formation 0.
void fullMatch(game::TournamentLevelsManager& driver, const TournamentSceneDesc& d, const TeamKitAssets& kits) {
  GameObject& container = GameObject::Create("npcContainer");
  container.SetActive(false);
  driver.npcContainer = &container;
  if (!d.formations.empty()) {
    const FormationData& kickOff = d.formations.front();
    buildPlayers(kickOff.team, kickOff.opponents, container.transform(), kits, &driver.playersAndOpponentsList,
                 std::nullopt);
    // Formation 0 moves nothing: the ball starts on its spot.
    GameObject& ball = *game::GameManager::instance->football;
    ball.transform().SetPositionAndRotation(ballPosition(kickOff.ball), Math::Euler(0, ballHeading(kickOff.ball), 0));
  }
  GoalkeeperPrefabDesc keeper;
  keeper.goalCentre = d.goalCentre;
  keeper.goalWidth = d.goalWidth;
  keeper.look = KeeperLook(kits);
  keeper.parent = &container.transform();
  BuildGoalkeeper(keeper);

  // The formations: one spot per moved player in the list's order, the ball's spot last.
  GameObject& all = GameObject::Create("playersPositionObjects");
  for (std::size_t i = 0; i < d.formations.size(); ++i) {
    const FormationData& f = d.formations[i];
    GameObject& g = GameObject::Create("formation" + std::to_string(i) + (f.name.empty() ? "" : " " + f.name),
                                       &all.transform());
    g.SetActive(false);
    int k = 0;
    for (const PitchSpot& s : f.team) spotObject("teamPlayer" + std::to_string(++k) + " spot", g.transform(), onPitch(s.point));
    k = 0;
    for (const PitchSpot& s : f.opponents) spotObject("opponent" + std::to_string(++k) + " spot", g.transform(), onPitch(s.point));
    spotObject("ball spot", g.transform(), ballPosition(f.ball), ballHeading(f.ball));
    driver.playersPositionObjects.push_back(&g);
  }
}

// The short matches: one inactive layout per entry (ball spot first, then its players
// and wall) and their own goalkeeper.
void shortMatches(game::TournamentLevelsManager& driver, const TournamentSceneDesc& d, const TeamKitAssets& kits) {
  for (std::size_t i = 0; i < d.shortLayouts.size(); ++i) {
    const ShortLayoutData& l = d.shortLayouts[i];
    GameObject& g = GameObject::Create("shortLevel" + std::to_string(i) + (l.name.empty() ? "" : " " + l.name));
    g.SetActive(false);
    spotObject("ball spot", g.transform(), ballPosition(l.ball), ballHeading(l.ball));
    buildPlayers(l.team, l.opponents, g.transform(), kits, nullptr, l.ball.point);
    int n = 0;
    for (const PitchSpot& s : l.wall)
      BuildStandingObstacle("wall" + std::to_string(++n), onPitch(s.point),
                            s.heading.value_or(headingTo(s.point, l.ball.point)), &g.transform());
    driver.shortLevelsList.push_back(&g);
  }
  GoalkeeperPrefabDesc keeper;
  keeper.name = "shortLvlsGoalkeeper";
  keeper.goalCentre = d.goalCentre;
  keeper.goalWidth = d.goalWidth;
  keeper.look = KeeperLook(kits);
  keeper.active = false;
  driver.shortLvlsGoalkeeper = &BuildGoalkeeper(keeper).gameObject();
}

ShotKey key(float time, Vector3 position, Vector3 lookAt, float fov) {
  ShotKey k;
  k.time = time;
  k.position = position;
  k.rotation = Math::LookRotation(lookAt - position);
  k.fieldOfView = fov;
  return k;
}

// The intro: both teams lined up across the halfway line in their kits while one camera
// flies in over the stands, walks along the line and rises to look at the goal. The
// teams applaud the crowd; a title shows at the start. Lasts 9 s and holds its last frame
// until it is turned off.
void intro(game::TournamentLevelsManager& driver, const TeamKitAssets& kits, Transform& screen) {
  GameObject& root = GameObject::Create("timeLine");
  root.SetActive(false);
  auto& player = root.AddComponent<CutscenePlayer>();
  player.wrap = CutsceneWrap::Hold;

  const auto controller = rig::OutfieldController();
  std::vector<Animator*> home, away;
  for (int i = 0; i < 5; ++i) {
    for (int side = 0; side < 2; ++side) {
      const bool isHome = side == 0;
      GameObject& g = GameObject::Create(std::string(isHome ? "lineup home " : "lineup away ") + std::to_string(i + 1),
                                         &root.transform());
      // Home on the left of the camera, away on the right, facing it (towards -z).
      const float x = isHome ? -20.f + 3.8f * static_cast<float>(i) : 4.8f + 3.8f * static_cast<float>(i);
      g.transform().SetPositionAndRotation({x, game::pitch::kSurfaceY, 0.f}, Math::Euler(0, 180.f, 0));
      rig::Build(g, isHome ? TeamLook(kits, i + 1) : OpponentLook(kits, i + 1));
      auto& anim = g.AddComponent<Animator>(controller);
      anim.applyRootMotion = false;
      (isHome ? home : away).push_back(&anim);
    }
  }

  GameObject& camGo = GameObject::Create("introCam", &root.transform());
  camGo.SetActive(false);
  auto& cam = camGo.AddComponent<VirtualCamera>();
  cam.priority = 100;
  const Vector3 centre{0, game::pitch::kSurfaceY, 0};
  // Keys at the ends of the walk along the line stand level with it, so that the curve
  // through them does not swing into the players.
  player.AddCameraShot(cam, 0.f, 9.f,
                       {key(0.f, {-90, game::pitch::kSurfaceY + 50, -70}, centre, 50.f),
                        key(2.5f, {-45, game::pitch::kSurfaceY + 10, -14}, centre + Vector3(-10, 2, 0), 46.f),
                        key(4.5f, {-22, game::pitch::kSurfaceY + 3.8f, -11}, {-13, game::pitch::kSurfaceY + 2.2f, 0}, 45.f),
                        key(7.0f, {22, game::pitch::kSurfaceY + 3.8f, -11}, {13, game::pitch::kSurfaceY + 2.2f, 0}, 45.f),
                        key(9.0f, {30, game::pitch::kSurfaceY + 10, -26}, {0, game::pitch::kSurfaceY + 2, 105}, 55.f)});
  for (Animator* a : home) player.AddAnimationTrigger(*a, 5.0f, rig::outfield::kClap);
  for (Animator* a : away) player.AddAnimationTrigger(*a, 7.0f, rig::outfield::kClap);

  Text& title = Ui::CreateText("introTitle", screen, "MATCH DAY", 96, Color(1, 1, 1, 1));
  title.bold = true;
  title.outlineWidth = 3.f;
  title.outlineColor = Color(0, 0, 0, 0.85f);
  Ui::Place(title, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {900, 140});
  title.gameObject().SetActive(false);
  player.AddActivation(title.gameObject(), 0.4f, 3.0f, PostPlayback::Inactive);

  driver.timeLine = &root;
}

}  // namespace

const TeamKitAssets& TeamKits() {
  static const TeamKitAssets assets = [] {
    TeamKitAssets a;
    for (int i = 0; i < game::kMatchKitCount; ++i)
      a.textures.push_back(std::make_shared<const ImageData>(content::KitTexture(content::KitPreset(i), 128)));
    // Training kits until a match dresses them.
    a.players = Material::Create("players kit", a.textures[0]);
    a.opponents = Material::Create("opponents kit", a.textures[1]);
    a.goalkeeper = Material::Create("goalkeeper kit", a.textures[2]);
    return a;
  }();
  return assets;
}

rig::Look TeamLook(const TeamKitAssets& kits, int n) {
  rig::Look look;
  look.shirt = kits.players;
  look.shorts = Color(0.95f, 0.95f, 0.95f);
  look.socks = Color(0.95f, 0.95f, 0.95f);
  look.skin = rig::SkinTone(n);
  look.hair = rig::HairColor(n);
  return look;
}

rig::Look OpponentLook(const TeamKitAssets& kits, int n) {
  rig::Look look;
  look.shirt = kits.opponents;
  look.shorts = Color::Bytes(20, 30, 80);
  look.socks = Color::Bytes(20, 30, 80);
  look.skin = rig::SkinTone(n + 2);
  look.hair = rig::HairColor(n + 1);
  return look;
}

rig::Look KeeperLook(const TeamKitAssets& kits) {
  rig::Look look = GoalkeeperPrefabDesc::DefaultLook();
  look.shirt = kits.goalkeeper;
  return look;
}

game::PlayersTextureManager& BuildKitDressing(const TeamKitAssets& kits) {
  GameObject& g = GameObject::Create("PlayersTextureManager");
  auto& dressing = g.AddComponent<game::PlayersTextureManager>();
  dressing.playersMaterial = kits.players;
  dressing.opponentMaterial = kits.opponents;
  dressing.goalkeeperMaterial = kits.goalkeeper;
  dressing.playersTexturesList = kits.textures;
  return dressing;
}

game::TournamentLevelsManager& BuildTournament(const TournamentSceneDesc& d, const TeamKitAssets& kits) {
  GameObject& driverGo = GameObject::Create("tournamentLevelsManager");
  auto& driver = driverGo.AddComponent<game::TournamentLevelsManager>();
  fullMatch(driver, d, kits);
  shortMatches(driver, d, kits);

  // Above the match screen, below the black panel.
  GameObject& screen = Ui::CreateCanvas("introCanvas", {1280, 720}, 20);
  intro(driver, kits, screen.transform());
  Button& skip = Ui::CreateButton("skipBtn", screen.transform(), ui_art::ButtonSprite(ui_art::ButtonColor::Yellow),
                                  "SKIP", 34);
  Ui::Place(skip, {1, 0}, {1, 0}, {-120, 70}, {190, 76});
  skip.onClick.AddListener(&driver, &game::TournamentLevelsManager::timeLineSkipBtnFunc);
  skip.gameObject().SetActive(false);
  driver.skipBtn = &skip.gameObject();
  return driver;
}

// Malformed formations or short layouts stop start-up.
PL_DATA_CHECK([] {
  const std::size_t formations = game::LoadFormations().size();
  const std::size_t shortLayouts = game::LoadShortLayouts().size();
  game::CheckLevelReferences(game::LoadLevelCatalogue(), game::TrainingLevelsManager::LoadLayouts().size(),
                             shortLayouts, formations);
});

}  // namespace pl::scenes
