#pragma once

namespace Platform {
class GameObject;
}

namespace UI::Screens {

// Shows or hides a screen's root. Showing a hidden root pops it in with a
// short scale tween on unscaled time, so it also plays while the game is
// frozen; hiding is immediate. Null roots are ignored.
void ToggleRoot(Platform::GameObject* root, bool show);

constexpr float kShowDuration = 0.22f;

}  // namespace UI::Screens
