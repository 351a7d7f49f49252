#pragma once
#include <string_view>

#include "platform/core/Math.h"
#include "platform/ui/Text.h"

namespace Platform {
class Button;
class GameObject;
class Image;
class RectTransform;
struct FontMaterial;
}  // namespace Platform

namespace Content::UiKit {

// The screens' palette and shared text faces.
namespace Palette {
inline const Platform::Color kGreen{0.27f, 0.78f, 0.36f, 1.f};
inline const Platform::Color kOrange{1.f, 0.62f, 0.16f, 1.f};
inline const Platform::Color kBlue{0.22f, 0.53f, 0.98f, 1.f};
inline const Platform::Color kRed{0.93f, 0.30f, 0.30f, 1.f};
inline const Platform::Color kGrey{0.62f, 0.64f, 0.70f, 1.f};
inline const Platform::Color kGold{1.f, 0.80f, 0.15f, 1.f};
inline const Platform::Color kInk{0.13f, 0.15f, 0.22f, 1.f};
inline const Platform::Color kCard{1.f, 1.f, 1.f, 0.97f};
inline const Platform::Color kShade{0.05f, 0.07f, 0.14f, 0.6f};
inline const Platform::Color kPill{0.08f, 0.10f, 0.18f, 0.55f};
}  // namespace Palette
// A dark outline that keeps white text readable over the 3D view.
const Platform::FontMaterial* Outlined();
const Platform::FontMaterial* ThinOutline();

// A child object with a rectangle: anchored at `anchor` (both anchors), pivot
// there too, at `position` from it, of `size`.
Platform::RectTransform& Box(Platform::GameObject& parent, const char* name, Platform::Vector2 anchor,
                             Platform::Vector2 position, Platform::Vector2 size);
// A child that fills its parent, inset by `inset` on every side.
Platform::RectTransform& Fill(Platform::GameObject& parent, const char* name, float inset = 0.f);
Platform::Image& Panel(Platform::RectTransform& rect, const Platform::Color& color, float cornerRadius,
                       bool raycast = false);
Platform::Text& Label(Platform::RectTransform& rect, std::string_view text, float size, const Platform::Color& color,
                      Platform::TextAnchor alignment = Platform::TextAnchor::MiddleCenter, bool bold = true,
                      const Platform::FontMaterial* material = nullptr);
// A rounded, coloured button with a label and a drop shadow that presses
// visibly; its label is its first text.
Platform::Button& MakeButton(Platform::GameObject& parent, const char* name, Platform::Vector2 anchor,
                             Platform::Vector2 position, Platform::Vector2 size, const Platform::Color& color,
                             std::string_view label, float labelSize);
// A coin: a gold disc with a darker rim.
void Coin(Platform::GameObject& parent, Platform::Vector2 anchor, Platform::Vector2 position, float diameter);

}  // namespace Content::UiKit
