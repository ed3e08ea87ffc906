/*
 * Picks the receiver and the chaser around the probe's position when it is shown, and watches how
 * close that point is to the goal. Update runs both choices; each fills the shared hits_, reduces
 * it through nearestByRoot and records the result in GameManager, which also keeps the previous
 * holder and chaser. The receiver is sent after a delay, the chaser at once.
 */
#include "match/sphere_raycast.h"

#include "base/log_texts.h"
#include "match/football.h"
#include "match/game_manager.h"
#include "match/players/log_text.h"
#include "match/players/npc_registery.h"
#include "match/players/require.h"
#include "match/players/opponent_player_ai.h"
#include "match/players/team_player.h"

#include <cmath>
#include <limits>

namespace game {
using namespace pl;

void sphereRaycast::OnEnable() {
  fillBool = true;
  playerCount = 0;
  opponentCount = 0;
}

void sphereRaycast::OnDisable() {
  // OnEnable leaves this flag alone, so the reset here is what lets the goal-range check fire
  // again in the next showing.
  once = false;
  fillBool = true;
}

void sphereRaycast::Update() {
  if (fillBool) {
    choosePlayer();
    chooseOpponent();
  }
  // Tested each frame until it fires, unlike the receiver query: a probe at z 85 with the goal at
  // z 100 is 15 away and fires, one at z 75 does not.
  if (std::abs(transform().position().z - goal->transform().position().z) <= 20.f && !once) {
    once = true;
    Need(GameManager::instance->football->GetComponent<football>(), "football component").footballRayFunc();
  }
}

void sphereRaycast::choosePlayer() {
  GameManager& gm = *GameManager::instance;
  playerCount = Physics::OverlapSphereNonAlloc(transform().position(), radius, hits_, playerMask);
  Debug::Log({logtext::kPlayersCount, NumText(playerCount)});
  fillBool = false;
  nearestplayer = nearestByRoot(nearestplayer, true);
  // Nobody found at the very first showing: there is no earlier choice to fall back on,
  // so the possession stays as it is and nobody is sent.
  if (!nearestplayer) return;
  TeamPlayer* chosen = NPC_Registery::GetNPC(nearestplayer->transform().root());
  if (!chosen) return;  // the earlier choice was disabled since
  player = chosen;

  GameObject* chosenObject = &chosen->gameObject();
  if (GameObject* holder = gm.CrntPlayerWithBall.get()) {
    gm.lastPlayerWithBall = holder;
    if (holder != chosenObject)
      if (TeamPlayer* last = NPC_Registery::GetNPC(holder->transform())) last->idleAnimation();
  }
  gm.CrntPlayerWithBall = chosenObject;
  // activePlayerFunc takes no argument and reads player when it runs, so player must be set before
  // this.
  Invoke(&sphereRaycast::activePlayerFunc, 0.25f);
}

void sphereRaycast::chooseOpponent() {
  GameManager& gm = *GameManager::instance;
  // Reuses hits_, so the receiver has to be picked before this query.
  opponentCount = Physics::OverlapSphereNonAlloc(transform().position(), radius, hits_, opponentMask);
  if (opponentCount == 0) return;  // the chaser stays as it was
  fillBool = false;
  nearestOpponent = nearestByRoot(nearestOpponent, false);
  if (!nearestOpponent) return;
  opponentPlayerAI* chaser = NPC_Registery::GetOpponentPlayer(nearestOpponent->transform().root());
  if (!chaser) return;

  GameObject* chaserObject = &chaser->gameObject();
  if (GameObject* current = gm.crntOpponentChasingBall.get()) {
    gm.lastOpponentChasingBall = current;
    if (current != chaserObject) {
      if (opponentPlayerAI* last = NPC_Registery::GetOpponentPlayer(current->transform())) last->randomAnimation();
      Debug::Log({logtext::kIdleOpponentFromProbe, NameText(current)});
    }
  }
  gm.crntOpponentChasingBall = chaserObject;
  chaser->activeOpponentAIFunc();
}

Ref<GameObject> sphereRaycast::nearestByRoot(const Ref<GameObject>& current, bool logHits) const {
  const Vector3 here = transform().position();
  Ref<GameObject> best = current;
  // Starting from infinity makes current a mere fallback: hits whose roots are 12, 7 and 7 away
  // give the second, as the strict comparison keeps the first of equals.
  float bestDistance = std::numeric_limits<float>::infinity();
  for (Collider* c : hits_) {
    if (logHits) Debug::Log({logtext::kPlayersHit, NameText(&c->gameObject())});
    if (&c->transform() == &transform()) continue;
    const float d = Math::Distance(here, c->transform().root().position());
    if (d < bestDistance) {
      best = &c->gameObject();
      bestDistance = d;
    }
  }
  return best;
}

void sphereRaycast::activePlayerFunc() {
  TeamPlayer& p = *player;
  Debug::Log({logtext::kActiveNearestPlayer, p.gameObject().name});
  p.activePlayer();
}

}  // namespace game
