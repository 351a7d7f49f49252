/*
 * Keeps the registered input fields in the order they were added and passes the host's text box
 * events to the newest interactable one. Focus, Replace and Finish each look the field up again,
 * so they follow whichever is on top at that moment. The list only borrows its pointers, so a
 * field must be removed before it is destroyed.
 */
#include "platform/ui/TextEntry.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/host/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"

namespace Platform {
namespace {
std::vector<InputField*>& Fields() {
  static std::vector<InputField*> fields;
  return fields;
}
// A torn-down scene may not have disabled its fields one by one.
const bool textEntryRegistered = Engine::RegisterReset([] { Fields().clear(); });
}  // namespace

InputField* TextEntry::field() {
  auto& fields = Fields();
  for (auto it = fields.rbegin(); it != fields.rend(); ++it)
    if ((*it)->IsInteractable()) return *it;
  return nullptr;
}

Rect TextEntry::PageRect(const Rect& screen, int width, int height) {
  if (width <= 0 || height <= 0) return Rect{0.f, 0.f, 0.f, 0.f};
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // The top edge is flipped: y 60 and height 120 on a 600-high screen give 1 - 180 / 600 = 0.7.
  return Rect{screen.x / w, 1.f - (screen.y + screen.height) / h, screen.width / w, screen.height / h};
}

void TextEntry::Focus() {
  InputField* f = field();
  if (!f) return;
  if (EventSystem::currentSelectedGameObject() != &f->gameObject())
    EventSystem::SetSelectedGameObject(&f->gameObject());
  f->ActivateInputField();
}

void TextEntry::Replace(std::string_view text) {
  InputField* f = field();
  if (f) f->ReplaceWhileEditing(text);
}

void TextEntry::Finish(bool cancel) {
  InputField* f = field();
  if (!f || !f->isFocused()) return;
  if (cancel)
    f->CancelEdit();
  else
    f->DeactivateInputField();
}

void TextEntry::Add(InputField* f) {
  (void)textEntryRegistered;
  // Adding a field again moves it to the end without a duplicate, making it the first one field()
  // tries.
  Remove(f);
  Fields().push_back(f);
}

void TextEntry::Remove(InputField* f) {
  auto& fields = Fields();
  fields.erase(std::remove(fields.begin(), fields.end(), f), fields.end());
}

}  // namespace Platform
