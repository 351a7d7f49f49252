/*
 * Drives one InputField with injected taps, text and keys, and checks its text, caret, focus and
 * the order of its events. The fixture builds the field with its text and placeholder on the
 * canvas, and what three of its events report goes into one shared log, so a single comparison
 * covers both content and order. The helpers inject input and then run frames, so a test can check
 * the result right after the call. The last two tests reach the same field through TextEntry, the
 * page's text box, which gives it the focus without a tap.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/app/Input.h"
#include "platform/core/Scene.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextEntry.h"

using namespace Platform;

namespace {

class InputFieldTest : public TestSupport::UiFixture {
 protected:
  InputFieldTest() {
    auto& bg = ImageWidget("name", {600, 100}, {0, 300});
    field = &bg.gameObject().AddComponent<InputField>();
    auto& textRect = Widget("text", {600, 100}, {}, &bg.gameObject());
    text = &textRect.gameObject().AddComponent<Text>();
    auto& placeholderRect = Widget("placeholder", {600, 100}, {}, &bg.gameObject());
    placeholder = &placeholderRect.gameObject().AddComponent<Text>();
    placeholder->SetText("Your name");
    field->SetTextComponent(text);
    field->SetPlaceholder(placeholder);
    // Something to tap that takes no selection itself, so a tap here leaves nothing selected.
    ImageWidget("elsewhere", {200, 200}, {0, -500});
    field->onValueChanged.Subscribe([this](const std::string& s) { log.push_back("changed:" + s); });
    field->onEndEdit.Subscribe([this](const std::string& s) { log.push_back("end:" + s); });
    field->onDeselect.Subscribe([this](const std::string& s) { log.push_back("deselect:" + s); });
  }

  // Taps are in pixels, widgets in canvas units of half a pixel. The field sits 300 units above
  // the middle (270, 480), hence 480 + 150; the other image sits 500 units below it, hence 480 -
  // 250. Moving either widget in the constructor means changing these numbers too.
  void TapField() { Tap({270, 480 + 150}); }
  void TapElsewhere() { Tap({270, 480 - 250}); }
  // Down and up both arrive before the one frame runs, so the field has to accept a whole tap
  // within a single frame.
  void Tap(Vector2 p) {
    Input::InjectPointerDown(0, p);
    Input::InjectPointerUp(0, p);
    Frames(1);
  }
  void Type(std::string_view s) {
    Input::InjectText(s);
    Frames(1);
  }
  // The release gets a frame of its own, so pressing the same key twice in a row counts as two
  // presses.
  void Press(Key k) {
    Input::InjectKeyDown(k);
    Frames(1);
    Input::InjectKeyUp(k);
    Frames(1);
  }

  InputField* field = nullptr;
  Text* text = nullptr;
  Text* placeholder = nullptr;
  std::vector<std::string> log;
};

TEST_F(InputFieldTest, TypingEditsTheTextAndEnterEndsTheEdit) {
  field->SetTextWithoutNotify("Bob");
  Type("x");  // not focused yet: ignored
  EXPECT_EQ(field->text(), "Bob");
  TapField();
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), &field->gameObject());
  // The caret starts behind the existing text, so this appends. Both characters arrive in one
  // frame and are reported as one change, "changed:Bobby".
  Type("by");
  Press(Key::Backspace);
  Type("!");
  EXPECT_EQ(field->text(), "Bobb!");
  EXPECT_EQ(text->text(), "Bobb!");
  // The caret is an index into the text: 5 is the end of "Bobb!". Once the edit is over it reads
  // -1, meaning no caret.
  EXPECT_EQ(text->caret(), 5);
  Press(Key::Enter);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(text->caret(), -1);
  EXPECT_EQ(log, (std::vector<std::string>{"changed:Bobby", "changed:Bobb", "changed:Bobb!", "end:Bobb!"}));
  Type("zz");  // no longer editing
  EXPECT_EQ(field->text(), "Bobb!");
}

// Step by step: "ace", two steps left and "b" give "abce"; Home and ">" give ">abce"; End and "<"
// give ">abce<"; Home and Delete take the ">" away again.
TEST_F(InputFieldTest, CaretKeysMoveTheInsertionPoint) {
  TapField();
  Type("ace");
  Press(Key::Left);
  Press(Key::Left);
  Type("b");
  Press(Key::Home);
  Type(">");
  Press(Key::End);
  Type("<");
  Press(Key::Home);
  Press(Key::Delete);
  EXPECT_EQ(field->text(), "abce<");
}

TEST_F(InputFieldTest, CharacterLimitCountsCharactersNotBytes) {
  field->SetCharacterLimit(4);
  TapField();
  Type("h\xC3\xA9llo w");  // "héllo w": only four characters fit
  EXPECT_EQ(field->text(), "h\xC3\xA9ll");
  Press(Key::Backspace);  // removes one whole character
  EXPECT_EQ(field->text(), "h\xC3\xA9l");
  // The text holds three characters, so there is room for one more. The tab must be dropped before
  // the limit is applied, or it would take the last place and "z" would be lost.
  Type("\tz\n");  // control characters are dropped
  EXPECT_EQ(field->text(), "h\xC3\xA9lz");
  // The limit also cuts text set from code, not just typed text.
  field->SetText("abcdefgh");
  EXPECT_EQ(field->text(), "abcd");
}

TEST_F(InputFieldTest, SelectingElsewhereEndsTheEditThenDeselects) {
  TapField();
  Type("Ann");
  // Drops "changed:Ann", leaving only what the tap elsewhere causes.
  log.clear();
  TapElsewhere();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"end:Ann", "deselect:Ann"}));
}

// The text to go back to is the one present when the field took the focus, even though it was set
// without notifying. Going back is itself reported as a change, before the end of the edit.
TEST_F(InputFieldTest, EscapeRestoresTheTextTheEditBeganWith) {
  field->SetTextWithoutNotify("Zed");
  TapField();
  Type("dy");
  log.clear();
  Press(Key::Escape);
  EXPECT_EQ(field->text(), "Zed");
  EXPECT_EQ(log, (std::vector<std::string>{"changed:Zed", "end:Zed"}));
}

TEST_F(InputFieldTest, PlaceholderShowsOnlyWhileEmpty) {
  EXPECT_TRUE(placeholder->enabled());
  TapField();
  Type("a");
  EXPECT_FALSE(placeholder->enabled());
  Press(Key::Backspace);
  EXPECT_TRUE(placeholder->enabled());
}

TEST_F(InputFieldTest, HandlersMayResetTheFieldDuringEndEdit) {
  // The lobby's name rule: a blank name is replaced by the stored one.
  field->onEndEdit.Subscribe([this](const std::string& s) {
    // The search finds nothing for a text of spaces only, and for an empty one as well. SetText
    // runs here while the field is still reporting the end of its edit, and the field must not
    // write the old text back afterwards.
    if (s.find_first_not_of(' ') == std::string::npos) field->SetText("Stored");
  });
  TapField();
  Type("   ");
  Press(Key::Enter);
  EXPECT_EQ(field->text(), "Stored");
  EXPECT_EQ(text->text(), "Stored");
}

// The page's text box over the field (a phone's keyboard), driving the same field.
TEST_F(InputFieldTest, APagesTextBoxStandsOverTheFieldAndEditsIt) {
  ASSERT_EQ(TextEntry::field(), field);
  // The field is 300 x 50 pixels centred 150 above the middle of the 540 x 960 screen.
  const Rect page = TextEntry::PageRect(field->gameObject().GetComponent<RectTransform>()->WorldRect(), 540, 960);
  EXPECT_FLOAT_EQ(page.x, 120.f / 540.f);
  // Screen pixels count up from the bottom, the page's fractions down from the top. The field's
  // top edge is at 480 + 150 + 25 = 655 pixels, so its distance from the top is 1 - 655 / 960.
  EXPECT_FLOAT_EQ(page.y, 1.f - 655.f / 960.f);
  EXPECT_FLOAT_EQ(page.width, 300.f / 540.f);
  EXPECT_FLOAT_EQ(page.height, 50.f / 960.f);

  field->SetTextWithoutNotify("Bob");
  field->SetCharacterLimit(6);
  TextEntry::Replace("ignored");  // the box has not taken the focus: no edit
  EXPECT_EQ(field->text(), "Bob");
  TextEntry::Focus();
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), &field->gameObject());
  TextEntry::Replace("Bobby Tables");  // cut to the limit
  EXPECT_EQ(field->text(), "Bobby ");
  EXPECT_EQ(field->caretPosition(), 6);
  TextEntry::Replace("Bobby ");  // the same text: no change reported
  Type("!");                     // a hardware key still types into the field
  EXPECT_EQ(field->text(), "Bobby ") << "at the limit";
  // Replacing the whole text also puts the caret at its end, which is why the next key gives
  // "Al!".
  TextEntry::Replace("Al");
  Type("!");
  EXPECT_EQ(field->text(), "Al!");
  TextEntry::Finish(false);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(log, (std::vector<std::string>{"changed:Bobby ", "changed:Al", "changed:Al!", "end:Al!"}));

  log.clear();
  TextEntry::Focus();
  TextEntry::Replace("Zed");
  // The second edit began with "Al!", so that comes back and not the "Bob" from before the first
  // edit.
  TextEntry::Finish(true);  // Escape in the box: the text the edit began with
  EXPECT_EQ(field->text(), "Al!");
  EXPECT_EQ(log, (std::vector<std::string>{"changed:Zed", "changed:Al!", "end:Al!"}));
  TextEntry::Finish(true);  // no edit: nothing happens
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(InputFieldTest, TheTextBoxLeavesWithTheFieldAndStaysAwayFromALockedOne) {
  ASSERT_EQ(TextEntry::field(), field);
  field->SetInteractable(false);
  EXPECT_EQ(TextEntry::field(), nullptr);
  TextEntry::Focus();
  EXPECT_FALSE(field->isFocused());
  field->SetInteractable(true);
  EXPECT_EQ(TextEntry::field(), field);
  // A second field enabled later is the one on screen; hiding it brings back the first.
  auto& other = ImageWidget("other", {600, 100}, {0, -300});
  auto* second = &other.gameObject().AddComponent<InputField>();
  EXPECT_EQ(TextEntry::field(), second);
  other.gameObject().SetActive(false);
  EXPECT_EQ(TextEntry::field(), field);
  other.gameObject().SetActive(true);
  // Destroyed while it is the field on screen, so the first one has to take over again.
  Scene::Destroy(&other.gameObject());  // gone for good: never handed to the page again
  Frames(1);
  EXPECT_EQ(TextEntry::field(), field);
  field->gameObject().SetActive(false);
  EXPECT_EQ(TextEntry::field(), nullptr);
  // With a screen width of zero there is nothing to divide by, so the result is an empty
  // rectangle.
  EXPECT_FLOAT_EQ(TextEntry::PageRect(Rect{10, 10, 10, 10}, 0, 960).width, 0.f) << "no screen yet";
}

}  // namespace
