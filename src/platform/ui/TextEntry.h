#pragma once
#include <string_view>

#include "platform/core/Rect.h"

namespace Platform {

class InputField;

// A host's own text box over the one-line field on screen: a phone opens its
// keyboard only for a real text element. The host asks each frame where the
// field is and what it holds, and hands in what is typed into its box.
class TextEntry {
 public:
  // The field on screen: the enabled, interactable field enabled last; null
  // when there is none.
  static InputField* field();
  // `screen` (pixels, origin bottom-left) as fractions of a `width` x
  // `height` screen measured from its top left, as a page places elements.
  static Rect PageRect(const Rect& screen, int width, int height);

  // From the host's box: it took the focus (the field is selected and its
  // edit starts), its whole text changed, the edit ended (Enter, or Escape,
  // which restores the text the edit began with).
  static void Focus();
  static void Replace(std::string_view text);
  static void Finish(bool cancel);

  // Fields add themselves while enabled.
  static void Add(InputField* field);
  static void Remove(InputField* field);
};

}  // namespace Platform
