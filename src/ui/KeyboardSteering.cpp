/*
 * Each frame the keys and stick become one direction, which is played as pointer events: down at
 * an anchor, moves relative to it, and up once the direction is zero. `_pressed` says whether the
 * virtual finger is down, so every down gets one up, also when the match ends or the component is
 * disabled.
 */
#include "ui/KeyboardSteering.h"

#include <algorithm>
#include <cmath>

#include "framework/signals/Hub.h"
#include "framework/update/UpdateSystemExt.h"
#include "platform/app/Input.h"
#include "platform/app/Screen.h"
#include "platform/core/GameObject.h"

namespace UI {

using Platform::Key;
using Platform::Vector2;

void KeyboardSteering::Awake() {
  Data::Hub::GameStarted.Subscribe([this] { _inMatch = true; }).AddTo(gameObject());
  auto over = [this] {
    _inMatch = false;
    Release();
  };
  Data::Hub::LevelWin.Subscribe([over](const Data::Gameplay::WinLevelData&) { over(); }).AddTo(gameObject());
  Data::Hub::GameOver.Subscribe([over](const Data::Gameplay::GameOverData&) { over(); }).AddTo(gameObject());
  Data::Hub::RequestLobbyTransition.Subscribe(over).AddTo(gameObject());
}

void KeyboardSteering::OnEnable() { UpdateSys::UpdateSystemExt::StartUpdate(this); }

void KeyboardSteering::OnDisable() {
  UpdateSys::UpdateSystemExt::StopUpdate(this);
  Release();
}

// Opposite keys cancel out, and the stick adds to the keys once it is past the dead zone.
Vector2 KeyboardSteering::Direction(float deadZone) {
  Vector2 d(0.f);
  if (Platform::Input::GetKey(Key::Left) || Platform::Input::GetKey(Key::A)) d.x -= 1.f;
  if (Platform::Input::GetKey(Key::Right) || Platform::Input::GetKey(Key::D)) d.x += 1.f;
  if (Platform::Input::GetKey(Key::Up) || Platform::Input::GetKey(Key::W)) d.y += 1.f;
  if (Platform::Input::GetKey(Key::Down) || Platform::Input::GetKey(Key::S)) d.y -= 1.f;
  const Vector2 stick = Platform::Input::stick();
  if (std::sqrt(stick.x * stick.x + stick.y * stick.y) > deadZone) d += stick;
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  // Only longer vectors are shortened: Right with Up gives (1, 1) and becomes about (0.71, 0.71),
  // while a half-tilted stick keeps its 0.5.
  return length > 1.f ? d / length : d;
}

void KeyboardSteering::Release() {
  if (!_pressed) return;
  Platform::Input::InjectPointerUp(kPointerId, _anchor);
  _pressed = false;
}

void KeyboardSteering::OnSystemUpdate(float) {
  const Vector2 dir = _inMatch ? Direction(_deadZone) : Vector2(0.f);
  const bool wanted = dir.x != 0.f || dir.y != 0.f;
  if (!wanted) {
    Release();
    return;
  }
  if (!_pressed) {
    // A real finger has the joystick: the keys wait for it to lift.
    for (const Platform::Pointer& p : Platform::Input::pointers())
      if (p.down && p.id != kPointerId) return;
    // Fixed for the whole press, since the moves and the final up are measured from it.
    _anchor = Vector2(Platform::Screen::width() * 0.5f, Platform::Screen::height() * 0.4f);
    Platform::Input::InjectPointerDown(kPointerId, _anchor);
    _pressed = true;
    // The press goes out alone; the first move follows on the next update.
    return;
  }
  // On a 1080 by 1920 screen the scale is 2, so full tilt drags 220 pixels.
  const float scale = std::min(Platform::Screen::width(), Platform::Screen::height()) / 540.f;
  Platform::Input::InjectPointerMove(kPointerId, _anchor + dir * (_dragPixels * scale));
}

}  // namespace UI
