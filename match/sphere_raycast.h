// The detection probe: shown for a moment at a point (the ball put in play, the end of a
// drawn path), it picks the nearest team-mate as the receiver and the nearest opponent as
// the chaser, and tells the ball to cast its shot ray when the point lies within 20 of
// the goal along z.
#pragma once

#include "platform/engine.h"
#include "platform/physics.h"

#include <vector>

namespace game {
using namespace pl;

class TeamPlayer;

// On the hub's sphereCastObject. The queries run once per showing, in its first frame.
class sphereRaycast : public Component {
 public:
  // Layers of the team-mates' and the opponents' colliders.
  LayerMask playerMask;
  LayerMask opponentMask;
  // Query radius in world units.
  float radius = 500.f;
  // Colliders found by the latest queries.
  int playerCount = 0;
  int opponentCount = 0;
  // The goal; only its z coordinate is used.
  Ref<GameObject> goal;
  // The queries are still to be made in this showing.
  bool fillBool = true;
  // The goal-range check has fired in this showing.
  bool once = false;
  // The collider objects chosen last (kept between showings).
  Ref<GameObject> nearestplayer;
  Ref<GameObject> nearestOpponent;
  // The team-mate chosen last.
  Ref<TeamPlayer> player;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Sends the chosen team-mate forward (scheduled 0.25 s after a choice).
  void activePlayerFunc();

 private:
  void choosePlayer();
  void chooseOpponent();
  // Object of the collider in `hits` whose root is nearest the probe; the first returned
  // wins ties. Keeps `current` when no collider qualifies.
  Ref<GameObject> nearestByRoot(const Ref<GameObject>& current, bool logHits) const;
  std::vector<Collider*> hits_;  // capacity kept between showings
};

}  // namespace game
