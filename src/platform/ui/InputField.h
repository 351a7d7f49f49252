#pragma once
#include <string>
#include <string_view>

#include "platform/reactive/Subject.h"
#include "platform/ui/Selectable.h"

namespace Platform {

class Text;
class Graphic;

// A one-line text entry. Pressing it selects it and starts editing; while
// editing it takes typed text and keys from Input (Backspace, Delete, Left,
// Right, Home, End; Enter ends the edit, Escape ends it and restores the text
// it had when the edit began). Selecting something else ends the edit and
// then reports the loss of selection.
class InputField : public Selectable, public IUpdateSelectedHandler {
 public:
  DASHERS_COMPONENT(InputField, Selectable)
  Subject<std::string> onValueChanged;
  Subject<std::string> onEndEdit;   // edit finished (Enter, Escape, deselection)
  Subject<std::string> onDeselect;  // after onEndEdit when it loses the selection

  const std::string& text() const { return _text; }
  // Cut to the character limit; fires onValueChanged when the text changes.
  void SetText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text);
  // Most characters (code points) the field holds; 0 means no limit.
  int characterLimit() const { return _characterLimit; }
  void SetCharacterLimit(int limit);
  Text* textComponent() const { return _textComponent; }
  void SetTextComponent(Text* t);
  // Shown while the text is empty.
  Graphic* placeholder() const { return _placeholder; }
  void SetPlaceholder(Graphic* g);

  bool isFocused() const { return _focused; }
  // Caret as a byte index into text().
  int caretPosition() const { return _caret; }
  void ActivateInputField();
  void DeactivateInputField();
  // Ends the edit as Escape does: the text it began with comes back.
  void CancelEdit();
  // The whole text from a host's text box during the edit (cut to the
  // limit, caret at the end; fires onValueChanged when it changes).
  void ReplaceWhileEditing(std::string_view text);

  void OnPointerDown(PointerEventData& eventData) override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnUpdateSelected() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool Assign(std::string_view text);  // applies the limit; true when changed
  void Insert(std::string_view utf8);
  void Changed();
  void Fire(Subject<std::string>& subject);
  void UpdateDisplay();

  std::string _text;
  std::string _original;   // text when the edit began
  std::string _eventText;  // payload buffer, so handlers may change the text
  int _characterLimit = 0;
  int _caret = 0;
  bool _focused = false;
  bool _cancelled = false;
  Text* _textComponent = nullptr;
  Graphic* _placeholder = nullptr;
};

}  // namespace Platform
