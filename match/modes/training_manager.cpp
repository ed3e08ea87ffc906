#include "match/modes/training_manager.h"

#include "match/game_manager.h"

namespace game {
using namespace pl;

void TrainingManager::setTrainersPositionsFunc(int i) {
  // Both entries are looked up first, so that an index beyond a list changes nothing.
  const std::size_t at = static_cast<std::size_t>(i);
  const Transform& spot = footballTransformList.at(at)->transform();
  GameObject& trainer = *trainingNpcList.at(at);
  num = i;
  GameManager::instance->football->transform().SetPositionAndRotation(spot.position(), spot.rotation());
  trainer.SetActive(true);
  Invoke(&TrainingManager::waitFunc, 1.f);
}

void TrainingManager::waitFunc() { handImg.at(static_cast<std::size_t>(num))->SetActive(true); }

void TrainingManager::falseHandsPointerFunc() {
  for (const Ref<GameObject>& hand : handImg)
    if (GameObject* h = hand.get()) h->SetActive(false);
  Invoke(&TrainingManager::falseHandsPointerFunc, 2.f);
}

}  // namespace game
