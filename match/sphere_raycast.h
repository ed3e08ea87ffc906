// The detection probe: shown for a moment at a point (the ball put in play, the end of a
// drawn path), it picks the nearest team-mate as the receiver and the nearest opponent as
// the chaser, and tells the ball to cast its shot ray when the point lies within 20 of
// the goal along z.
#pragma once

#include "platform/engine.h"
#include "platform/physics.h"

#include <vector>

namespace game {

class TeamPlayer;

// On the hub's sphereCastObject. The queries run once per showing, in its first frame.
class sphereRaycast : public pl::Component {
 public:
  // Layers of the team-mates' and the opponents' colliders.
  pl::LayerMask playerMask;
  pl::LayerMask opponentMask;
  // Query radius in world units.
  float radius = 500.f;
  // Colliders found by the latest queries.
  int playerCount = 0;
  int opponentCount = 0;
  // The goal; only its z coordinate is used.
  pl::Ref<pl::GameObject> goal;
  // The queries are still to be made in this showing.
  bool fillBool = true;
  // The goal-range check has fired in this showing.
  bool once = false;
  // The collider objects chosen last (kept between showings).
  pl::Ref<pl::GameObject> nearestplayer;
  pl::Ref<pl::GameObject> nearestOpponent;
  // The team-mate chosen last.
  pl::Ref<TeamPlayer> player;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Room for every player the probe can meet, from the scene's load: a showing in play
  // allocates nothing.
  sphereRaycast() { hits_.reserve(64); }

  // Sends the chosen team-mate forward (scheduled 0.25 s after a choice).
  void activePlayerFunc();

 private:
  void choosePlayer();
  void chooseOpponent();
  // Object of the collider in `hits` whose root is nearest the probe; the first returned
  // wins ties. Keeps `current` when no collider qualifies.
  pl::Ref<pl::GameObject> nearestByRoot(const pl::Ref<pl::GameObject>& current, bool logHits) const;
  std::vector<pl::Collider*> hits_;  // capacity kept between showings
};

}  // namespace game
