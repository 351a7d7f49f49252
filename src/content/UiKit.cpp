/*
 * Builds the basic pieces of a screen as child objects under a given parent. Box and Fill create
 * an object with a rectangle, and Panel or Label then adds an image or a text to it. MakeButton
 * and Coin combine these steps into finished widgets. Nothing is kept here between calls except
 * the two outline materials, which their users share.
 */
#include "content/UiKit.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/FontMaterial.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/buttons/PressFeedback.h"

namespace Content::UiKit {

using Platform::GameObject;
using Platform::RectTransform;
using Platform::Vector2;

// The static is built on the first call and lives until the program ends, so a text can keep the
// pointer without owning it.
const Platform::FontMaterial* Outlined() {
  static const Platform::FontMaterial m{Platform::Color(0.06f, 0.08f, 0.16f, 0.9f), 4.f};
  return &m;
}

const Platform::FontMaterial* ThinOutline() {
  static const Platform::FontMaterial m{Platform::Color(0.06f, 0.08f, 0.16f, 0.85f), 2.5f};
  return &m;
}

// Anchors and pivot share one point, so `position` is the offset between matching points of parent
// and child: anchor {0.5, 1} with position {0, -10} puts the child's top centre 10 units below the
// parent's. Coinciding anchors also make the size delta the size itself.
RectTransform& Box(GameObject& parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size) {
  GameObject& go = parent.scene().CreateGameObject(name, &parent.transform());
  auto& rt = go.AddComponent<RectTransform>();
  rt.SetAnchors(anchor, anchor);
  rt.SetPivot(anchor);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(position);
  return rt;
}

RectTransform& Fill(GameObject& parent, const char* name, float inset) {
  GameObject& go = parent.scene().CreateGameObject(name, &parent.transform());
  auto& rt = go.AddComponent<RectTransform>();
  // With the anchors on opposite corners the size delta is added to the parent's size, so it must
  // be negative: an inset of 8 gives -16 per axis, 8 units for each side.
  rt.SetAnchors(Vector2(0.f), Vector2(1.f));
  rt.SetSizeDelta(Vector2(-2.f * inset));
  rt.SetAnchoredPosition(Vector2(0.f));
  return rt;
}

Platform::Image& Panel(RectTransform& rect, const Platform::Color& color, float cornerRadius, bool raycast) {
  auto& image = rect.gameObject().AddComponent<Platform::Image>();
  image.SetColor(color);
  image.SetShape(cornerRadius > 0.f ? Platform::Image::Shape::RoundedRectangle : Platform::Image::Shape::Rectangle);
  image.SetCornerRadius(cornerRadius);
  image.SetRaycastTarget(raycast);
  return image;
}

Platform::Text& Label(RectTransform& rect, std::string_view text, float size, const Platform::Color& color,
                      Platform::TextAnchor alignment, bool bold, const Platform::FontMaterial* material) {
  auto& t = rect.gameObject().AddComponent<Platform::Text>();
  t.SetText(text);
  t.SetFontSize(size);
  t.SetColor(color);
  t.SetAlignment(alignment);
  t.SetBold(bold);
  t.SetFontSharedMaterial(material);
  return t;
}

Platform::Button& MakeButton(GameObject& parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size,
                             const Platform::Color& color, std::string_view label, float labelSize) {
  // Corner and shine sizes follow the height: at 100 units the corner radius is 32 and the shine
  // is 34 high. The shine is 36 units narrower than the face, so a button must be wider than that.
  const float radius = size.y * 0.32f;
  // The shadow stays put while the face sinks on a press.
  RectTransform& shadow = Box(parent, "Shadow", anchor, position + Vector2(0.f, -12.f), size);
  Panel(shadow, Platform::Color(color.r * 0.55f, color.g * 0.55f, color.b * 0.55f, 1.f), radius);
  RectTransform& face = Box(parent, name, anchor, position, size);
  // The face alone takes raycasts; shadow and shine are decoration and leave the default off.
  Panel(face, color, radius, true);
  auto& button = face.gameObject().AddComponent<Platform::Button>();
  face.gameObject().AddComponent<UI::Buttons::PressFeedback>()._selectable = &button;
  RectTransform& shine = Box(face.gameObject(), "Shine", {0.5f, 1.f}, {0.f, -10.f}, {size.x - 36.f, size.y * 0.34f});
  Panel(shine, Platform::Color(1.f, 1.f, 1.f, 0.18f), size.y * 0.16f);
  RectTransform& text = Fill(face.gameObject(), "Label", 8.f);
  Label(text, label, labelSize, Platform::Colors::white, Platform::TextAnchor::MiddleCenter, true, ThinOutline());
  return button;
}

void Coin(GameObject& parent, Vector2 anchor, Vector2 position, float diameter) {
  RectTransform& rim = Box(parent, "Coin", anchor, position, Vector2(diameter));
  // Panel picks a plain rectangle for radius 0, so the circle has to be set afterwards. A diameter
  // of 100 gives a face of 78 and a visible rim of 11 all round.
  Panel(rim, Platform::Color(0.85f, 0.55f, 0.05f, 1.f), 0.f).SetShape(Platform::Image::Shape::Circle);
  RectTransform& face = Box(rim.gameObject(), "Face", {0.5f, 0.5f}, {0.f, 0.f}, Vector2(diameter * 0.78f));
  Panel(face, Palette::kGold, 0.f).SetShape(Platform::Image::Shape::Circle);
}

}  // namespace Content::UiKit
