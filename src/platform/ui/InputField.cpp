/*
 * Edits one line of UTF-8 text around a caret kept as a byte index. Activation stores the text as
 * it was, the per-frame update applies typed text and then keys, and deactivation either keeps the
 * result or puts the stored text back. Edits refresh the display before listeners hear of them, so
 * a handler finds the widgets already up to date. Text set from outside goes through the same
 * limit and display steps.
 */
#include "platform/ui/InputField.h"

#include "platform/app/Input.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextEntry.h"

namespace Platform {
namespace {
bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Counts the bytes that start a code point, so a two-byte "é" counts once.
int CodePoints(std::string_view s) {
  int n = 0;
  for (char ch : s) n += IsContinuation(static_cast<unsigned char>(ch)) ? 0 : 1;
  return n;
}

// Byte length of the first `count` code points of `s`.
std::size_t PrefixBytes(std::string_view s, int count) {
  std::size_t i = 0;
  int seen = 0;
  while (i < s.size()) {
    if (!IsContinuation(static_cast<unsigned char>(s[i]))) {
      // Stops at the start of the next code point rather than right after the last wanted one,
      // which keeps that one's trailing bytes. Two code points of "aéb" give 3 bytes.
      if (seen == count) break;
      ++seen;
    }
    ++i;
  }
  return i;
}

// Steps back over continuation bytes to a lead byte: in "aé", from 3 to 1. At the start it stays
// at 0.
int PrevBoundary(std::string_view s, int at) {
  if (at <= 0) return 0;
  int i = at - 1;
  while (i > 0 && IsContinuation(static_cast<unsigned char>(s[static_cast<std::size_t>(i)]))) --i;
  return i;
}

int NextBoundary(std::string_view s, int at) {
  int n = static_cast<int>(s.size());
  if (at >= n) return n;
  int i = at + 1;
  while (i < n && IsContinuation(static_cast<unsigned char>(s[static_cast<std::size_t>(i)]))) ++i;
  return i;
}
}  // namespace

void InputField::SetText(std::string_view text) {
  if (Assign(text)) Changed();
}

void InputField::SetTextWithoutNotify(std::string_view text) { Assign(text); }

// Cuts before comparing, so text that differs only beyond the limit does not count as a change.
bool InputField::Assign(std::string_view text) {
  if (_characterLimit > 0 && CodePoints(text) > _characterLimit)
    text = text.substr(0, PrefixBytes(text, _characterLimit));
  bool changed = _text != text;
  if (changed) _text.assign(text.data(), text.size());
  // A field being edited keeps its caret unless the new text is too short for it; an idle one
  // moves it to the end.
  if (_caret > static_cast<int>(_text.size()) || !_focused) _caret = static_cast<int>(_text.size());
  UpdateDisplay();
  return changed;
}

// Passing the field's own text back through SetText applies the new limit, and listeners hear of
// it only if something was cut. A negative limit becomes 0.
void InputField::SetCharacterLimit(int limit) {
  _characterLimit = limit < 0 ? 0 : limit;
  SetText(std::string_view(_text));
}

void InputField::SetTextComponent(Text* t) {
  // The old text would otherwise keep its caret, since UpdateDisplay reaches only the current
  // component.
  if (_textComponent && _textComponent != t) _textComponent->SetCaret(-1);
  _textComponent = t;
  UpdateDisplay();
}

void InputField::SetPlaceholder(Graphic* g) {
  _placeholder = g;
  UpdateDisplay();
}

void InputField::ActivateInputField() {
  // A press and a selection can both arrive here. Without the focus test the second would
  // overwrite _original and move the caret.
  if (_focused || !IsInteractable()) return;
  _focused = true;
  _cancelled = false;
  _original = _text;
  _caret = static_cast<int>(_text.size());
  UpdateDisplay();
}

void InputField::DeactivateInputField() {
  if (!_focused) return;
  if (_cancelled && _text != _original) {
    _text = _original;
    Changed();
  }
  // Cleared before onEndEdit fires, so a handler that deactivates the field again returns at once
  // and the event does not repeat.
  _focused = false;
  _cancelled = false;
  UpdateDisplay();
  Fire(onEndEdit);
}

void InputField::CancelEdit() {
  if (!_focused) return;
  _cancelled = true;
  DeactivateInputField();
}

void InputField::ReplaceWhileEditing(std::string_view text) {
  if (!_focused) return;
  const bool changed = Assign(text);
  // Assign leaves a focused caret where it was if it still fits, so it is moved here and the
  // display refreshed even when the text is the same.
  _caret = static_cast<int>(_text.size());
  if (changed)
    Changed();
  else
    UpdateDisplay();
}

void InputField::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  ActivateInputField();
}

void InputField::OnSelect() {
  Selectable::OnSelect();
  ActivateInputField();
}

void InputField::OnDeselect() {
  DeactivateInputField();
  Selectable::OnDeselect();
  Fire(onDeselect);
}

void InputField::OnUpdateSelected() {
  if (!_focused) return;
  const std::string& typed = Input::textInput();
  if (!typed.empty()) Insert(typed);
  // Each press counts: keys sent faster than the frame rate all edit.
  for (int n = Input::GetKeyDownCount(Key::Backspace); n > 0 && _caret > 0; --n) {
    // Removes a whole code point: with the caret at 3 in "aé", bytes 1 and 2 go and the caret
    // lands on 1.
    int from = PrevBoundary(_text, _caret);
    _text.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(_caret - from));
    _caret = from;
    Changed();
  }
  for (int n = Input::GetKeyDownCount(Key::Delete); n > 0 && _caret < static_cast<int>(_text.size()); --n) {
    int to = NextBoundary(_text, _caret);
    _text.erase(static_cast<std::size_t>(_caret), static_cast<std::size_t>(to - _caret));
    Changed();
  }
  for (int n = Input::GetKeyDownCount(Key::Left); n > 0; --n) _caret = PrevBoundary(_text, _caret);
  for (int n = Input::GetKeyDownCount(Key::Right); n > 0; --n) _caret = NextBoundary(_text, _caret);
  if (Input::GetKeyDown(Key::Home)) _caret = 0;
  if (Input::GetKeyDown(Key::End)) _caret = static_cast<int>(_text.size());
  UpdateDisplay();
  // Runs after the frame's edits, so Enter keeps them and Escape discards them. Escape wins when
  // both are down.
  if (Input::GetKeyDown(Key::Escape)) {
    CancelEdit();
  } else if (Input::GetKeyDown(Key::Enter)) {
    DeactivateInputField();
  }
}

void InputField::Insert(std::string_view utf8) {
  int count = CodePoints(_text);
  bool changed = false;
  std::size_t i = 0;
  while (i < utf8.size()) {
    std::size_t len = 1;
    while (i + len < utf8.size() && IsContinuation(static_cast<unsigned char>(utf8[i + len]))) ++len;
    unsigned char lead = static_cast<unsigned char>(utf8[i]);
    // Control characters (new lines, tabs) have no place in a one-line field.
    bool printable = !(lead < 0x20 || lead == 0x7F) && !IsContinuation(lead);
    // Checked for each code point: with a limit of 5 and 4 held, typing "xy" inserts only the x.
    // Listeners are told once for the whole batch.
    if (printable && (_characterLimit == 0 || count < _characterLimit)) {
      _text.insert(static_cast<std::size_t>(_caret), utf8.substr(i, len));
      _caret += static_cast<int>(len);
      ++count;
      changed = true;
    }
    i += len;
  }
  if (changed) Changed();
}

void InputField::Changed() {
  UpdateDisplay();
  Fire(onValueChanged);
}

void InputField::Fire(Subject<std::string>& subject) {
  _eventText = _text;
  subject.OnNext(_eventText);
}

void InputField::UpdateDisplay() {
  if (_textComponent && !_textComponent->IsDestroyed()) {
    _textComponent->SetText(_text);
    // An unfocused field passes -1 in place of a caret position.
    _textComponent->SetCaret(_focused ? _caret : -1);
  }
  if (_placeholder && !_placeholder->IsDestroyed()) _placeholder->SetEnabled(_text.empty());
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  TextEntry::Add(this);
  UpdateDisplay();
}

void InputField::OnDisable() {
  // Drops the edit silently: disabling happens during teardown too, when
  // listeners may be gone. A press elsewhere has already ended the edit.
  _focused = false;
  _cancelled = false;
  // Must follow the clearing of _focused, or the text would keep its caret.
  UpdateDisplay();
  TextEntry::Remove(this);
  Selectable::OnDisable();
}

}  // namespace Platform
