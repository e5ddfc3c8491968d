/*
 * Moves and turns the character from touch callbacks: OnStart subscribes, and Move then reads the
 * joystick and writes the transform.
 */
#include "game/player/PlayerMove.h"

#include <algorithm>

#include "engine/core/Time.h"

using namespace engine;

void PlayerMove::OnStart() {
  auto& handler = Object().AddComponent<Vellicor::TouchHandler>();
  _handler = Ref<Vellicor::TouchHandler>(handler);
  Ref<PlayerMove> self(this);
  handler.Subscribe(nullptr, [self](bool pressed) {
    if (auto* move = self.TryGet()) move->Move(pressed);
  }, nullptr);
}

void PlayerMove::Move(bool pressed) {
  animator->SetBool("Run", pressed);
  if (!pressed || !CanMove) {
    animator->SetSpeed(1.0f);
    return;
  }
  const Vector2 d = joystick->Direction();
  const float t = Time::DeltaTime();
  const Vector3 move{d.x * speed.x * t, 0.0f, d.y * speed.y * t};
  // Steps shorter than 0.00001 units are skipped, as they give LookRotation no usable direction.
  if (move.SqrMagnitude() >= 1e-10f) {
    Transform& transform = GetTransform();
    transform.SetPosition(transform.Position() + move);
    transform.SetRotation(Quaternion::Slerp(transform.Rotation(), Quaternion::LookRotation(move, Vector3::Up()), 0.25f));
  }
  // A deflection of 0.3 still plays at 0.5, so slow walking never freezes the animation.
  animator->SetSpeed(std::max(d.Magnitude(), 0.5f));
}
