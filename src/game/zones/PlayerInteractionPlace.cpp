/*
 * Turns the tagged collider's trigger contacts into paired join and leave calls, with
 * IsPlayerInteracting filtering repeats, and tweens the floor pad alongside.
 */
#include "game/zones/PlayerInteractionPlace.h"

using namespace engine;

void PlayerInteractionPlace::OnTriggerEnter(Collider& other) {
  if (!other.Object().CompareTag("Player") || IsPlayerInteracting) return;
  IsPlayerInteracting = true;
  if (scaleFloor.IsAlive()) {
    // Captured only while still zero: re-entering mid-shrink at 1.1 then targets 1.2 again, not
    // 1.32.
    if (_originalScale.SqrMagnitude() < 1e-10f) _originalScale = scaleFloor->LocalScale();
    TweenPad(_originalScale * ScaleFactor);
  }
  InteractingPlayer = Ref<Player>(other.Object().GetComponent<Player>());
  OnPlayerJoin();
}

void PlayerInteractionPlace::OnTriggerExit(Collider& other) {
  if (!other.Object().CompareTag("Player") || !IsPlayerInteracting) return;
  IsPlayerInteracting = false;
  if (scaleFloor.IsAlive()) TweenPad(_originalScale);
  OnPlayerLeave();
  InteractingPlayer.Reset();
}

void PlayerInteractionPlace::TweenPad(Vector3 to) {
  if (_scaleTween) _scaleTween->Kill();  // stops where it stands, without its completion
  // Held as a Ref because the zone may be destroyed before the tween completes.
  Ref<PlayerInteractionPlace> self(this);
  _scaleTween = Tween::LocalScale(scaleFloor.Get(), to, ScaleTime).OnComplete([self] {
    if (auto* zone = self.TryGet()) zone->_scaleTween.reset();
  });
}
